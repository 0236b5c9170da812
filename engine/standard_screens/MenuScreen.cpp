/*
 * The main menu's behaviour. The constructor searches nested objects by name, sets the initial
 * button states, and registers with the player manager and Facebook; the destructor unregisters in
 * reverse order. Each frame, CalcScene refreshes the welcome and version lines and the newsletter
 * button, and may show the no-sound warning. OnActivate refreshes the button states again. Clicks
 * are matched by pointer for the Facebook buttons, then by name.
 */
#include "engine/standard_screens/MenuScreen.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/resources/TextFormat.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/runtime/ApplicationStatistics.h"
#include "engine/runtime/GameVersion.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/MessageDefinition.h"
#include "engine/screens/ScreenManager.h"
#include "engine/services/AdsPauseSentry.h"
#include "engine/services/InfoMailCenter.h"
#include "engine/sound/Sound.h"
#include "engine/standard_screens/NewPlayerScreen.h"
#include "engine/standard_screens/SelectPlayerScreen.h"
#include "engine/standard_screens/StandardScreens.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

namespace zyn {

// Static, so the warning stays suppressed across recreated menus for the rest of the run.
bool MenuScreen::s_ShowSoundMessage = true;

namespace {

// Null-tolerant, because every button is optional.
void EnableButton(const RefCounterPtr<TButton> & button, bool enabled)
{
    if (button) {
        button->SetEnabled(enabled);
    }
}

// Shows a standard popup over the menu and answers its result; cancel when the game has no
// such popup.
template <class T>
ModalResult ShowPlayerPopup(ScreenManager & manager, e_StandardScreenType type, void (*prepare)(T &))
{
    // When the game has no such standard screen, the answer is cancel and nothing is shown.
    ScreenRefCounterPtr<T> popup;
    if (!manager.GetStandardScreens().GetScreen(type, popup)) {
        return ModalResult(e_ModalResult::Cancel);
    }
    prepare(*popup);
    manager.ShowPopupModal(*popup, true, 0);
    // The result is read after the modal show.
    return popup->GetModalResult();
}

void PrepareNewPlayer(NewPlayerScreen & popup)
{
    // The new-player popup may be cancelled and starts with the framework's default player name.
    popup.SetAllowCancel(true);
    popup.SetInitialPlayerName(GetFrameworkText("DefaultPlayerName"));
}

// Nothing to prepare; it only fits the template's prepare signature.
void PrepareSelectPlayer(SelectPlayerScreen &)
{
}

} // namespace

MenuScreen::MenuScreen(ScreenManager & manager, ProgressInfo progress, const XmlPath & settingsPath)
    : TModalScreen(manager.GetContext(), progress, TScreenSettings(settingsPath, e_TScreenType::Screen, nullptr)),
      m_Manager(manager),
      m_SettingsPath(settingsPath)
{
    const TObjectList & objects = GetObjects();
    // The deep search finds objects inside panels; any of these may stay null.
    objects.FindTypedObjectDeep("Welcome1", m_pWelcome1);
    objects.FindTypedObjectDeep("Welcome2", m_pWelcome2);
    objects.FindTypedObjectDeep("Version", m_pVersion);
    objects.FindTypedObjectDeep("ChangePlayer", m_pChangePlayer);
    objects.FindTypedObjectDeep("NewsLetter", m_pNewsLetter);
    objects.FindTypedObjectDeep("FBConnect", m_pFBConnect);
    objects.FindTypedObjectDeep("FBDisconnect", m_pFBDisconnect);
    objects.FindTypedObjectDeep("RateGame", m_pRateGame);

    UpdateNewsLetter();
    UpdateRateGame();
    // When Facebook is unavailable, its buttons are disabled and then released, so UpdateFacebook
    // and OnButtonClick skip them.
    if (Facebook::Instance().IsAvailable()) {
        UpdateFacebook();
    } else {
        EnableButton(m_pFBConnect, false);
        EnableButton(m_pFBDisconnect, false);
        m_pFBConnect.Reset();
        m_pFBDisconnect.Reset();
    }
    if (m_pVersion) {
        // The clone keeps the original text as a template, because UpdateTexts overwrites the
        // shown text with the formatted version.
        m_pVersionTemplate = static_cast<TText *>(m_pVersion->Clone().Get());
    }
    PlayerManager::Instance().AddSink(*this);
    Facebook::Instance().AddSink(*this);
}

MenuScreen::~MenuScreen()
{
    Facebook::Instance().RemoveSink(*this);
    PlayerManager::Instance().RemoveSink(*this);
}

void MenuScreen::DoExitClick()
{
    // CanExit may ask a question; only a yes ends the loop.
    if (CanExit()) {
        QuitScreenLoop(e_ModalResult::Cancel);
    }
}

void MenuScreen::CalcScene()
{
    TModalScreen::CalcScene();
    UpdateTexts();
    UpdateNewsLetter();
    ShowNoSoundWarning();
}

void MenuScreen::Recreate(ProgressInfo progress)
{
    const RefCounterPtr<MenuScreen> replacement(new MenuScreen(m_Manager, progress, m_SettingsPath));
    HandleRecreate(replacement.Get());
}

void MenuScreen::OnActivePlayerChanged(PlayerManager &, RefCounterPtr<Player>)
{
    // Any change of active player ends the loop with "ChangePlayer".
    QuitScreenLoop(ModalResult("ChangePlayer"));
}

void MenuScreen::OnFacebookConnect(Facebook &)
{
    UpdateFacebook();
}

void MenuScreen::OnFacebookDisconnect(Facebook &)
{
    UpdateFacebook();
}

void MenuScreen::OnButtonClick(TButton & button)
{
    // A failed connect shows the internet-connection error.
    if (m_pFBConnect && &button == m_pFBConnect.Get()) {
        if (!Facebook::Instance().Connect(GetContext().GetWindow())) {
            m_Manager.ShowErrorMessage(GetFrameworkText("Errors/InternetConnection"));
        }
        return;
    }
    if (m_pFBDisconnect && &button == m_pFBDisconnect.Get()) {
        Facebook::Instance().Disconnect();
        return;
    }
    const std::string name = button.GetObjectName();
    // The result of the player popup is not used here.
    if (name == "Welcome2" || name == "ChangePlayer") {
        OnSelectPlayer();
    } else if (name == "Exit") {
        DoExitClick();
    } else if (name == "MoreGames") {
        ShowMoreGames();
    } else {
        HandleUnknownButtonClick(button);
    }
}

// An empty override, so no key, Escape included, acts on the menu.
void MenuScreen::OnKeyDown(KeyboardInput &, e_Key)
{
}

void MenuScreen::OnActivate()
{
    UpdateNewsLetter();
    UpdateFacebook();
    UpdateRateGame();
}

ModalResult MenuScreen::OnSelectPlayer()
{
    const AdsPauseSentry adsPaused;
    PlayerManager & players = PlayerManager::Instance();
    std::vector<RefCounterPtr<Player>> listed;
    players.GetAllPlayers(false, listed);
    // With no listed players and only the default active player, a new player is asked for instead
    // of a selection.
    if (listed.empty() && players.GetActivePlayer().IsDefault()) {
        return ShowPlayerPopup<NewPlayerScreen>(m_Manager, e_StandardScreenType::NewPlayer, &PrepareNewPlayer);
    }
    return ShowPlayerPopup<SelectPlayerScreen>(m_Manager, e_StandardScreenType::SelectPlayer, &PrepareSelectPlayer);
}

void MenuScreen::ShowMoreGames()
{
    ApplicationStatistics::LogEvent("Menu navigate", {"More games"});
    InfoMailCenter::Instance().ShowMoreGames(GetContext().GetWindow());
}

void MenuScreen::UpdateTexts()
{
    if (m_pWelcome1) {
        Text & welcome = m_pWelcome1->GetText();
        // The welcome line is set again each frame from a copy of its current text.
        welcome.SetText(std::string(welcome.GetText()), true);
    }
    if (m_pVersion) {
        int major = 0;
        int minor = 0;
        int build = 0;
        GameVersion::Get(major, minor, build);
        // Formatted from the template, not the shown text, which already holds the previous
        // result; the comparison skips resetting an unchanged text.
        const std::string version =
            FormatVersionTemplate(m_pVersionTemplate->GetText().GetText(), major, minor, build);
        if (m_pVersion->GetText().GetText() != version) {
            m_pVersion->GetText().SetText(version, false);
        }
    }
}

void MenuScreen::UpdateNewsLetter()
{
    if (m_pNewsLetter) {
        // The button is disabled once the mail named by the button has been sent.
        m_pNewsLetter->SetEnabled(!InfoMailCenter::Instance().IsInfoMailSent(m_pNewsLetter->GetObjectName()));
    }
}

void MenuScreen::UpdateFacebook()
{
    const bool connected = Facebook::Instance().IsConnected();
    EnableButton(m_pFBConnect, !connected);
    EnableButton(m_pFBDisconnect, connected);
}

void MenuScreen::UpdateRateGame()
{
    EnableButton(m_pRateGame, !InfoMailCenter::Instance().IsAlreadyRated());
}

bool MenuScreen::CanExit() const
{
    // While the prevent-quit flag is set, exit is refused without asking.
    if (GetContext().GetPreventQuitFlag()) {
        return false;
    }
    const unsigned yesNo = static_cast<unsigned>(e_MessageButton::Yes) | static_cast<unsigned>(e_MessageButton::No);
    const MessageDefinition question(GetFrameworkText("Common/Question"), GetFrameworkText("Messages/GameExit"),
                                     MessageButtons(yesNo), e_MessageButton::Cancel, nullptr, std::string());
    // The message offers Yes and No; every answer other than yes keeps the menu open.
    return m_Manager.ShowMessage(question, 0) == e_ModalResult::Yes;
}

void MenuScreen::ShowNoSoundWarning()
{
    if (!s_ShowSoundMessage || !IsActive() || !IsTimeToShowNoSoundWarning() ||
        Sound::Instance().IsSoundHardwareAvailable()) {
        return;
    }
    // The flag is cleared before the message is shown, so the warning appears at most once per
    // run.
    s_ShowSoundMessage = false;
    m_Manager.ShowErrorMessage(GetFrameworkText("Errors/NoSoundcard"));
}

} // namespace zyn
