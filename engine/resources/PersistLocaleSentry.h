#pragma once

#include "engine/resources/Locale.h"
#include "engine/resources/players/PlayerManager.h"

namespace zyn {

// Keeps the committed language in the active player's data for the game's run, and applies a
// player's language when the active player changes.
class PersistLocaleSentry : public LocaleEventSink, public PlayerManagerEventSink {
public:
    PersistLocaleSentry();
    ~PersistLocaleSentry() override;
    PersistLocaleSentry(const PersistLocaleSentry &) = delete;
    PersistLocaleSentry & operator=(const PersistLocaleSentry &) = delete;

    void OnLanguageChange(Locale & locale, bool temporary) override;
    void OnActivePlayerChanged(PlayerManager & manager, RefCounterPtr<Player> previous) override;
    void OnPlayerCreated(PlayerManager & manager, RefCounterPtr<Player> player) override;
};

} // namespace zyn
