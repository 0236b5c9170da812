/*
 * Keeps the player's stored language in step with the locale. A committed language change is
 * written to the active player's document. When another player becomes active, that player's
 * stored language is applied. A newly created player gets the current language. The constructor
 * registers with both event sources and the destructor unregisters from both.
 */
#include "engine/resources/PersistLocaleSentry.h"

#include "engine/resources/PersistLocaleImpl.h"

namespace zyn {

PersistLocaleSentry::PersistLocaleSentry()
{
    Locale::Instance().GetEventSource(false).AddSink(*this);
    PlayerManager::Instance().AddSink(*this);
}

PersistLocaleSentry::~PersistLocaleSentry()
{
    Locale::Instance().GetEventSource(false).RemoveSink(*this);
    PlayerManager::Instance().RemoveSink(*this);
}

void PersistLocaleSentry::OnLanguageChange(Locale & locale, bool temporary)
{
    // Only non-temporary changes reach the player's file; a temporary change leaves the stored
    // choice as it was.
    if (!temporary) {
        PersistLocaleImpl::WritePlayerLanguage(PlayerManager::Instance().GetActivePlayer(), locale.GetLanguageId());
    }
}

void PersistLocaleSentry::OnActivePlayerChanged(PlayerManager & manager, RefCounterPtr<Player>)
{
    std::string id;
    // When the new player has no stored language, or it cannot be read, the current language
    // stays.
    if (PersistLocaleImpl::ReadPlayerLanguage(manager.GetActivePlayer(), id)) {
        Locale::Instance().SetLanguageId(id, false);
    }
}

void PersistLocaleSentry::OnPlayerCreated(PlayerManager &, RefCounterPtr<Player> player)
{
    // A null player pointer is ignored, so nothing is written.
    if (player) {
        PersistLocaleImpl::WritePlayerLanguage(*player, Locale::Instance().GetLanguageId());
    }
}

} // namespace zyn
