#pragma once

#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/RefCounter.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenRefCounterPtr.h"

namespace zyn {
class TCheckBox;
}

namespace TarnelCore {

// The game's per-player switches: expert mode (no pointers to the way on), parallax
// scrolling and tutorials. They are kept in the active player's document "framework" and
// follow player changes; while a settings screen is attached, its check boxes "ExpertMode",
// "ParallaxScroll" and "Tutorial" show them, and a confirmed screen stores what they show.
class GameExtraSettingsObserver : public zyn::FrameworkSingleton,
                                  public zyn::ScreenEventSink,
                                  public zyn::PlayerManagerEventSink {
public:
    static GameExtraSettingsObserver & Instance();

    bool IsExpertMode() const { return m_ExpertMode; }
    bool IsParallaxEnabled() const { return m_ParallaxEnabled; }
    bool IsTutorialEnabled() const { return m_TutorialEnabled; }
    // Stored for the active player at once.
    void SetTutorialEnabled(bool enabled);

    // A missing or unreadable document gives the defaults; errors are ignored.
    void LoadSettings(zyn::Player & player);
    // Errors are ignored: the values in memory stay.
    void SaveSettings(zyn::Player & player);

    // Follows the settings screen until its loop ends; detaches from an earlier one first.
    void Attach(zyn::Screen & screen);
    void Detach();

    void OnInitScreenLoop(zyn::Screen & screen, bool continued) override;
    void OnQuitScreenLoop(zyn::Screen & screen) override;
    void OnPlayerManagerReloaded(zyn::PlayerManager & manager) override;
    void OnActivePlayerChanged(zyn::PlayerManager & manager, zyn::RefCounterPtr<zyn::Player> previous) override;
    void OnPlayerCreated(zyn::PlayerManager & manager, zyn::RefCounterPtr<zyn::Player> player) override;

private:
    friend class zyn::FrameworkSingletonFactory;
    GameExtraSettingsObserver();
    ~GameExtraSettingsObserver() override;

    zyn::ScreenRefCounterPtr<zyn::Screen> m_pScreen;
    zyn::RefCounterPtr<zyn::TCheckBox> m_pExpertModeBox;
    zyn::RefCounterPtr<zyn::TCheckBox> m_pParallaxBox;
    zyn::RefCounterPtr<zyn::TCheckBox> m_pTutorialBox;
    bool m_ExpertMode = false;
    bool m_ParallaxEnabled = false;
    bool m_TutorialEnabled = false;
};

} // namespace TarnelCore
