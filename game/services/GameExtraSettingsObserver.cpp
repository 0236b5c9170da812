/*
 * Holds three per-player switches in memory and keeps them in step with the active player's
 * "framework" document and with an attached settings screen. The constructor loads the active
 * player's values and registers for player events; a player change saves the old player's values
 * before loading the new one's. Attach registers for one screen's events: the loop's start finds
 * the check boxes and shows the values, and its end copies them back and saves only when the modal
 * result is not Cancel, then detaches.
 */
#include "game/services/GameExtraSettingsObserver.h"

#include "engine/controls/TCheckBox.h"
#include "engine/resources/players/PlayerDataReader.h"
#include "engine/resources/players/PlayerDataWriter.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/XmlValue.h"
#include "engine/screens/TModalScreen.h"
#include "engine/tobjects/TObjectList.h"

namespace TarnelCore {
namespace {

// Name of the document in the player's data storage; the three keys below are the values in it,
// and they differ from the check box names "ParallaxScroll" and "Tutorial".
const char c_Document[] = "framework";
const char c_ExpertMode[] = "ExpertMode";
const char c_ParallaxEnabled[] = "ParallaxEnabled";
const char c_TutorialEnabled[] = "TutorialEnabled";

// Keeps the screen's check box of that name (none when it lacks one) and shows the value.
void FindCheckBox(const zyn::TScreen & screen, const char * name, bool value,
                  zyn::RefCounterPtr<zyn::TCheckBox> & out)
{
    // Reset first, so a screen without the box leaves no box from an earlier screen behind, and
    // TakeCheckBox then keeps the value.
    out = nullptr;
    if (screen.GetObjects().FindTypedObject(name, out)) {
        out->SetChecked(value);
    }
}

// A box that was not found leaves the value in memory unchanged.
void TakeCheckBox(const zyn::RefCounterPtr<zyn::TCheckBox> & box, bool & value)
{
    if (box) {
        value = box->IsChecked();
    }
}

bool IsConfirmed(const zyn::Screen & screen)
{
    // A screen that is not modal never counts as confirmed, so its boxes are never taken; any
    // result other than Cancel confirms.
    const auto * modal = dynamic_cast<const zyn::TModalScreen *>(&screen);
    return modal && modal->GetModalResult() != zyn::e_ModalResult::Cancel;
}

} // namespace

GameExtraSettingsObserver & GameExtraSettingsObserver::Instance()
{
    // Created on the first call; every later call obtains the same instance.
    static zyn::FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<GameExtraSettingsObserver>();
}

GameExtraSettingsObserver::GameExtraSettingsObserver()
{
    zyn::PlayerManager & manager = zyn::PlayerManager::Instance();
    // Loading before AddSink means the getters give the active player's values from construction
    // on.
    LoadSettings(manager.GetActivePlayer());
    manager.AddSink(*this);
}

GameExtraSettingsObserver::~GameExtraSettingsObserver()
{
    // Stops player events first, then Detach drops the screen sink and the three boxes.
    zyn::PlayerManager::Instance().RemoveSink(*this);
    Detach();
}

void GameExtraSettingsObserver::SetTutorialEnabled(bool enabled)
{
    m_TutorialEnabled = enabled;
    // The whole document is written, so the other two values in memory are stored with it.
    SaveSettings(zyn::PlayerManager::Instance().GetActivePlayer());
}

void GameExtraSettingsObserver::LoadSettings(zyn::Player & player)
{
    // Defaults first: what a damaged document cannot give must not stay from another player.
    m_ExpertMode = false;
    m_ParallaxEnabled = false;
    m_TutorialEnabled = true;
    // GetValue is given the current value as its fallback, so a missing key keeps its default; an
    // exception keeps the values read before it and the defaults after it.
    try {
        const zyn::PlayerDataReader reader(player.DataStorage(), c_Document);
        m_ExpertMode = reader.Xml().GetValue(c_ExpertMode, m_ExpertMode);
        m_ParallaxEnabled = reader.Xml().GetValue(c_ParallaxEnabled, m_ParallaxEnabled);
        m_TutorialEnabled = reader.Xml().GetValue(c_TutorialEnabled, m_TutorialEnabled);
    } catch (const zyn::Exception &) {
    }
}

void GameExtraSettingsObserver::SaveSettings(zyn::Player & player)
{
    // The values in memory are left as they are whether or not the save succeeds.
    try {
        zyn::PlayerDataWriter writer(player.DataStorage(), c_Document);
        writer.Xml().SetValue(c_ExpertMode, m_ExpertMode);
        writer.Xml().SetValue(c_ParallaxEnabled, m_ParallaxEnabled);
        writer.Xml().SetValue(c_TutorialEnabled, m_TutorialEnabled);
        writer.Save();
    } catch (const zyn::Exception &) {
    }
}

void GameExtraSettingsObserver::Attach(zyn::Screen & screen)
{
    // Only one screen is followed at a time; the old screen's sink and boxes go first.
    Detach();
    m_pScreen = &screen;
    screen.GetEvents().AddSink(*this);
}

void GameExtraSettingsObserver::Detach()
{
    if (m_pScreen) {
        m_pScreen->GetEvents().RemoveSink(*this);
        m_pScreen = nullptr;
    }
    m_pExpertModeBox = nullptr;
    m_pParallaxBox = nullptr;
    m_pTutorialBox = nullptr;
}

void GameExtraSettingsObserver::OnInitScreenLoop(zyn::Screen & /*screen*/, bool /*continued*/)
{
    // Only a TScreen has an object list; any other screen gets no boxes, and its loop's end then
    // takes nothing.
    const auto * screen = dynamic_cast<const zyn::TScreen *>(m_pScreen.Get());
    if (!screen) {
        return;
    }
    FindCheckBox(*screen, "ExpertMode", m_ExpertMode, m_pExpertModeBox);
    FindCheckBox(*screen, "ParallaxScroll", m_ParallaxEnabled, m_pParallaxBox);
    FindCheckBox(*screen, "Tutorial", m_TutorialEnabled, m_pTutorialBox);
}

void GameExtraSettingsObserver::OnQuitScreenLoop(zyn::Screen & /*screen*/)
{
    // Nothing to do when Detach already ran or no screen was ever attached.
    if (!m_pScreen) {
        return;
    }
    // On Cancel the boxes' state is dropped and nothing is saved.
    if (IsConfirmed(*m_pScreen)) {
        TakeCheckBox(m_pExpertModeBox, m_ExpertMode);
        TakeCheckBox(m_pParallaxBox, m_ParallaxEnabled);
        TakeCheckBox(m_pTutorialBox, m_TutorialEnabled);
        SaveSettings(zyn::PlayerManager::Instance().GetActivePlayer());
    }
    // Detaching either way means only this one loop of the screen is followed.
    Detach();
}

void GameExtraSettingsObserver::OnPlayerManagerReloaded(zyn::PlayerManager & manager)
{
    // The values in memory are replaced by the active player's document without saving them first.
    LoadSettings(manager.GetActivePlayer());
}

void GameExtraSettingsObserver::OnActivePlayerChanged(zyn::PlayerManager & manager,
                                                      zyn::RefCounterPtr<zyn::Player> previous)
{
    // Saving the previous player first keeps changes made for it; a null previous player saves
    // nothing.
    if (previous) {
        SaveSettings(*previous);
    }
    LoadSettings(manager.GetActivePlayer());
}

void GameExtraSettingsObserver::OnPlayerCreated(zyn::PlayerManager & manager, zyn::RefCounterPtr<zyn::Player> player)
{
    // The values chosen before the first real player existed carry over to it.
    if (player && !player->IsDefault() && manager.GetActivePlayer().IsDefault()) {
        // Only a real player created while the default player is still active gets them; any other
        // creation leaves the new player's document untouched.
        SaveSettings(*player);
    }
}

} // namespace TarnelCore
