/*
 * The options popup: the constructor finds each optional control by name, and InitControls sets
 * the controls from the window, cursor, active player and sound state. Each loop start records
 * that state in m_Saved, so OnCancel can put it back; OnOK instead stores the left-handed choice,
 * finishes a music fade and saves the game settings. Control events act at once through the window
 * mode controller, the cursor manager and the Sound singleton. While controls are set from state,
 * a FlagGuard holds m_Updating, so the full-screen, effects and volume handlers do not act on
 * those changes again. A switch into full screen, or a new resolution while in full screen, goes
 * through a modal confirmation, and the music check box starts a fade that CalcScene advances each
 * frame.
 */
#include "engine/standard_screens/SettingsScreen.h"

#include "engine/controls/TButton.h"
#include "engine/controls/TCheckBox.h"
#include "engine/controls/TSlider.h"
#include "engine/graphics/drawables/Graphic.h"
#include "engine/graphics/view/CoordConv.h"
#include "engine/resources/Locale.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FlagGuard.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/MessageDefinition.h"
#include "engine/screens/ScreenManager.h"
#include "engine/services/InfoMailCenter.h"
#include "engine/shell/KeyboardInput.h"
#include "engine/shell/WindowModeController.h"
#include "engine/sound/CadiSoundEngine.h"
#include "engine/sound/GameSound.h"
#include "engine/sound/SoundVolumeSnapshot.h"
#include "engine/standard_screens/ConfirmVideoModeScreen.h"
#include "engine/standard_screens/LanguageScreen.h"
#include "engine/standard_screens/ResolutionDropdown.h"
#include "engine/standard_screens/StandardScreens.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TSound.h"
#include "engine/tobjects/TText.h"

#include <algorithm>

namespace zyn {

namespace {

// The volume controls' object name of each sound type, in the order of e_SoundType.
const char * const c_VolumeNames[c_SoundTypeCount] = {"SoundVolume", "EnvironmentVolume", "MusicVolume"};

const e_SoundType c_Effects = e_SoundType::Effects;
const e_SoundType c_Environment = e_SoundType::Environment;
const e_SoundType c_Music = e_SoundType::Music;

// The array index of a sound type in m_VolumeSliders and m_VolumeCheckBoxes, which follow the
// order of e_SoundType.
std::size_t IndexOf(e_SoundType type)
{
    return static_cast<std::size_t>(type);
}

// Every control is optional, so an empty pointer is passed over.
void SetCheckedIfPresent(const RefCounterPtr<TCheckBox> & checkBox, bool checked)
{
    if (checkBox) {
        checkBox->SetChecked(checked);
    }
}

} // namespace

SettingsScreen::SettingsScreen(ScreenManager & manager, ProgressInfo progress, const XmlPath & settingsPath)
    : TModalScreen(manager.GetContext(), progress, TScreenSettings(settingsPath, e_TScreenType::Popup, nullptr)),
      m_Manager(manager),
      m_SettingsPath(settingsPath)
{
    const TObjectList & objects = GetObjects();
    objects.FindTypedObjectDeep("Fullscreen", m_pFullscreen);
    objects.FindTypedObjectDeep("Cursor", m_pCursor);
    objects.FindTypedObjectDeep("LeftHanded", m_pLeftHanded);
    objects.FindTypedObjectDeep("EffectsOff", m_pEffectsOff);
    // Each volume name is looked up both as a slider and as a check box, so a description may give
    // either kind for each sound type.
    for (int type = 0; type < c_SoundTypeCount; ++type) {
        objects.FindTypedObjectDeep(c_VolumeNames[type], m_VolumeSliders[type]);
        objects.FindTypedObjectDeep(c_VolumeNames[type], m_VolumeCheckBoxes[type]);
    }
    objects.FindTypedObjectDeep("Language", m_pLanguage);
    objects.FindTypedObjectDeep("Support", m_pSupport);
    objects.FindTypedObjectDeep("Resolution", m_pResolution);
    objects.FindTypedObjectDeep("Review", m_pReview);
    objects.FindTypedObjectDeep("ResolutionLabel", m_pResolutionLabel);
    objects.FindTypedObjectDeep("ResolutionRatioLabel", m_pResolutionRatioLabel);
    // These labels get their text from SetResolutionTexts, not from the description.
    for (const RefCounterPtr<TText> & label : {m_pResolutionLabel, m_pResolutionRatioLabel}) {
        if (label) {
            label->SetDetachedFromXml(true);
        }
    }
    // The drop-down is made only when there is a "Resolution" button, from the
    // "ResolutionDropdown" node below this popup's own.
    if (m_pResolution) {
        m_pResolutionDropdown = new impl::ResolutionDropdown(manager, ProgressInfo::NoProgress(),
                                                             XmlPath(settingsPath.String() + "/ResolutionDropdown"));
    }
    CreateVideoModeConfirmation();
    // The fade rate comes from the music check box's node and is applied per unit of clock time in
    // CalcScene. At the default rate 0.5, a frame with a time delta of 0.02 moves the volume by
    // 0.01.
    if (const RefCounterPtr<TCheckBox> & music = m_VolumeCheckBoxes[IndexOf(c_Music)]) {
        m_MusicFadeRate = music->GetObjectNode().GetFloat("MusicFadeTime", c_DefaultMusicFadeRate);
    }
    // Setting the controls here shows the current state before the first loop starts;
    // ListenToWindow makes OnWindowModeChanged receive the window's mode changes.
    InitControls();
    ListenToWindow();
}

SettingsScreen::~SettingsScreen() = default;

void SettingsScreen::CreateVideoModeConfirmation()
{
    // The popups' descriptions live under the root element of this popup's path. If building them
    // throws, m_pConfirmation stays empty and ConfirmVideoMode answers true.
    const std::string root = m_SettingsPath.RootElement();
    try {
        m_pConfirmation = new impl::ConfirmVideoModeScreen(GetContext(), ProgressInfo::NoProgress(),
                                                           XmlPath(root + "/Popups/Message"),
                                                           XmlPath(root + "/Popups/ConfirmVideoMode"));
    } catch (const Exception &) {
        // Without the question, new video modes apply without asking.
    }
}

void SettingsScreen::Recreate(ProgressInfo progress)
{
    const RefCounterPtr<SettingsScreen> replacement(new SettingsScreen(m_Manager, progress, m_SettingsPath));
    // The replacement takes over the saved state, so a cancel after recreation still puts back
    // what was in force when this loop began.
    replacement->m_Saved = m_Saved;
    HandleRecreate(replacement.Get());
}

void SettingsScreen::OnInitScreenLoop(bool continued)
{
    TModalScreen::OnInitScreenLoop(continued);
    // Taken at every loop start, so cancel undoes only what this loop changed.
    m_Saved.volumes = Sound::Instance().CreateVolumeSnapshot();
    m_Saved.videoMode = GetPreferredVideoMode();
    m_Saved.fullScreen = GetWindow().IsFullScreen();
    m_Saved.systemCursor = GetContext().GetCursorManager().IsSystemCursorMode();
    m_Saved.effectsOff = GetContext().IsLowPerformanceUser();
    if (m_pResolution) {
        // Without a window mode controller the design modes are empty, so the button is disabled.
        m_pResolution->SetEnabled(!GetDesignModes().empty());
    }
    InitControls();
}

void SettingsScreen::InitControls()
{
    // The SetChecked calls below raise OnCheckBoxChange. The cursor box still acts, but it sets
    // the cursor mode it was just read from.
    const FlagGuard updating(m_Updating);
    GameContext & context = GetContext();
    SetCheckedIfPresent(m_pFullscreen, GetWindow().IsFullScreen());
    SetCheckedIfPresent(m_pEffectsOff, context.IsLowPerformanceUser());
    SetCheckedIfPresent(m_pCursor, !context.GetCursorManager().IsSystemCursorMode());
    SetCheckedIfPresent(m_pLeftHanded, PlayerManager::Instance().GetActivePlayer().IsLeftHanded());
    // With sound off, the volume controls show their values but are grayed.
    InitVolumeControls(Sound::Instance().IsSoundEnabled());
    if (m_pLanguage) {
        m_pLanguage->SetEnabled(Locale::Instance().IsLanguageSelectionActive());
    }
    if (m_pReview) {
        m_pReview->SetGrayed(InfoMailCenter::Instance().IsAlreadyRated());
    }
    SetResolutionTexts(GetWindow().GetVideoMode());
}

void SettingsScreen::InitVolumeControls(bool soundEnabled)
{
    const Sound & sound = Sound::Instance();
    for (int type = 0; type < c_SoundTypeCount; ++type) {
        // Only the player's own volume term is shown and changed; the other terms are never
        // touched here.
        const float volume = sound.GetVolumeTerm(static_cast<e_SoundType>(type), e_VolumeTerm::User);
        if (const RefCounterPtr<TSlider> & slider = m_VolumeSliders[type]) {
            slider->SetValue(volume);
            slider->SetGrayed(!soundEnabled);
        }
        if (const RefCounterPtr<TCheckBox> & checkBox = m_VolumeCheckBoxes[type]) {
            checkBox->SetChecked(volume > 0.0f);
            checkBox->SetGrayed(!soundEnabled);
        }
    }
}

void SettingsScreen::SetResolutionTexts(const VideoMode & mode) const
{
    ShowResolutionTexts(mode, m_pResolutionLabel.Get(), m_pResolutionRatioLabel.Get());
}

void SettingsScreen::CalcScene()
{
    TModalScreen::CalcScene();
    if (m_MusicFadeDirection == 0) {
        return;
    }
    // The fade moves the player's own term; the other terms stay as they are.
    Sound & sound = Sound::Instance();
    const float step = m_MusicFadeRate * static_cast<float>(m_MusicFadeDirection) * GetClock().GetTimeDelta();
    // The result is clamped to [0, c_DefaultVolume]. Example of a fade out: a volume of 0.004 and
    // a step of -0.01 give -0.006, which is clamped to 0, so the target counts as reached and the
    // fade stops.
    const float volume =
        std::max(0.0f, std::min(Sound::c_DefaultVolume, sound.GetVolumeTerm(c_Music, e_VolumeTerm::User) + step));
    sound.SetVolume(c_Music, volume, e_VolumeTerm::User);
    const bool reached = m_MusicFadeDirection > 0 ? volume >= Sound::c_DefaultVolume : volume <= 0.0f;
    if (reached) {
        m_MusicFadeDirection = 0;
    }
}

void SettingsScreen::OnKeyDown(KeyboardInput & input, e_Key key)
{
    if (key == e_Key::Escape) {
        OnCancel();
    } else if (key == e_Key::VirtualReturn && !input.IsKeyDown(e_Key::Alt)) {
        OnOK();
    }
}

void SettingsScreen::OnButtonClick(TButton & button)
{
    const TButton * clicked = &button;
    const std::string name = button.GetObjectName();
    if (name == "OK") {
        OnOK();
    } else if (name == "Cancel") {
        OnCancel();
    } else if (clicked == m_pResolution.Get()) {
        OnSelectResolution();
    } else if (clicked != m_pLanguage.Get() || !ShowLanguagePopup()) {
        // The left-handed box is stored on the active player first, so whatever the button leads
        // to sees the current choice.
        StoreLeftHanded();
        HandleUnknownButtonClick(button);
    }
}

void SettingsScreen::OnCheckBoxChange(TCheckBox & checkBox)
{
    const TCheckBox * changed = &checkBox;
    const bool checked = checkBox.IsChecked();
    if (changed == m_pFullscreen.Get()) {
        if (!m_Updating) {
            SetFullScreen(checked);
        }
    } else if (changed == m_pEffectsOff.Get()) {
        if (!m_Updating) {
            SetEffectsOff(checked);
        }
    } else if (changed == m_pCursor.Get()) {
        // The box shows the game cursor, so checked means the system cursor is off; this acts even
        // while m_Updating is set.
        GetContext().GetCursorManager().SetSystemCursorMode(!checked);
    } else if (const int type = VolumeTypeOf(checkBox, m_VolumeCheckBoxes); type >= 0 && !m_Updating) {
        // A box set from the volume it shows must not move that volume to 0, 1 or the
        // default: opening the popup would change what the player chose.
        OnVolumeCheckBox(static_cast<e_SoundType>(type), checked);
    }
}

void SettingsScreen::OnVolumeCheckBox(e_SoundType type, bool checked)
{
    // Music fades toward its end value in CalcScene instead of jumping to it.
    if (type == c_Music) {
        m_MusicFadeDirection = checked ? 1 : -1;
        return;
    }
    SetVolume(type, checked ? 1.0f : 0.0f);
    // Without an environment check box, the effects box controls the environment volume too.
    if (type == c_Effects && !m_VolumeCheckBoxes[IndexOf(c_Environment)]) {
        SetVolume(c_Environment, checked ? 1.0f : 0.0f);
    }
    if (type == c_Effects && checked) {
        PlayTestSound();
    }
}

void SettingsScreen::OnSliderValueChange(TSlider & slider)
{
    const int type = VolumeTypeOf(slider, m_VolumeSliders);
    if (type < 0) {
        return;
    }
    SetVolume(static_cast<e_SoundType>(type), slider.GetValue());
    // Without an environment slider, the effects slider drives the environment volume as well.
    if (static_cast<e_SoundType>(type) == c_Effects && !m_VolumeSliders[IndexOf(c_Environment)]) {
        SetVolume(c_Environment, slider.GetValue());
    }
}

void SettingsScreen::OnSliderStopDragging(TSlider & slider)
{
    // The test sound plays once at the end of a drag, not at every value change.
    if (&slider == m_VolumeSliders[IndexOf(c_Effects)].Get() && !m_Updating) {
        PlayTestSound();
    }
}

void SettingsScreen::OnWindowModeChanged(Window & window, int change)
{
    // Only mode and size changes matter here. The labels follow every such change, but the
    // full-screen box is left alone while m_Updating is held, for example during the confirmation.
    if ((change & WindowEventSink::c_ModeSizeChanged) == 0) {
        return;
    }
    SetResolutionTexts(window.GetVideoMode());
    if (m_Updating) {
        return;
    }
    const FlagGuard updating(m_Updating);
    SetCheckedIfPresent(m_pFullscreen, window.IsFullScreen());
}

template <class T>
int SettingsScreen::VolumeTypeOf(const T & control, const RefCounterPtr<T> (&controls)[c_SoundTypeCount]) const
{
    for (int type = 0; type < c_SoundTypeCount; ++type) {
        if (controls[type].Get() == &control) {
            return type;
        }
    }
    return -1;
}

void SettingsScreen::SetVolume(e_SoundType type, float volume) const
{
    Sound::Instance().SetVolume(type, volume, e_VolumeTerm::User);
}

void SettingsScreen::PlayTestSound() const
{
    RefCounterPtr<TSound> test;
    // The test sound is the "SoundVolumeTest" object; without sound or without that object nothing
    // plays.
    if (!GetContext().HasSound() || !GetObjects().FindTypedObjectDeep("SoundVolumeTest", test)) {
        return;
    }
    GetContext().GetSound().CadiEngine().StartSound(test->GetCadiEvent(), false);
}

void SettingsScreen::SetFullScreen(bool fullScreen)
{
    // A missing controller is reported like a failed switch.
    if (!GetContext().HasWindowModeController() ||
        !GetContext().GetWindowModeController().SetFullScreen(fullScreen)) {
        m_Manager.ShowErrorMessage(GetFrameworkText("Errors/FullScreenSwitch"));
        return;
    }
    // Leaving full screen needs no confirmation.
    if (!fullScreen || ConfirmVideoMode()) {
        return;
    }
    GetContext().GetWindowModeController().SetFullScreen(false);
    // The guard keeps the unchecking from calling SetFullScreen(false) a second time.
    const FlagGuard updating(m_Updating);
    SetCheckedIfPresent(m_pFullscreen, false);
}

void SettingsScreen::SetEffectsOff(bool effectsOff)
{
    // Turning the effects back on applies without a question.
    if (!effectsOff) {
        GetContext().SetLowPerformanceUser(false);
        return;
    }
    // Without the question the choice applies at once: a question without buttons could not
    // be answered.
    MessageDefinition question;
    const bool asked = GetObjects().GetMessageW("ChangeEffects", question);
    // Any answer other than Yes unchecks the box. That raises the change handler with false, which
    // sets the low-performance flag to false.
    if (asked && m_Manager.ShowMessage(question, 0) != e_ModalResult::Yes) {
        m_pEffectsOff->SetChecked(false);
        return;
    }
    GetContext().SetLowPerformanceUser(true);
}

bool SettingsScreen::ConfirmVideoMode()
{
    if (!m_pConfirmation || !IsActive()) {
        return true;
    }
    // Held during the modal question, so window mode changes it causes do not reset the
    // full-screen box.
    const FlagGuard updating(m_Updating);
    m_Manager.ShowPopupModal(*m_pConfirmation, true, 0);
    return m_pConfirmation->GetModalResult() == e_ModalResult::Yes;
}

void SettingsScreen::EndMusicFade(bool toTarget)
{
    // With toTarget, a running fade jumps to its end volume; otherwise the music stays where the
    // fade left it.
    if (toTarget && m_MusicFadeDirection != 0) {
        SetVolume(c_Music, m_MusicFadeDirection > 0 ? Sound::c_DefaultVolume : 0.0f);
    }
    m_MusicFadeDirection = 0;
}

void SettingsScreen::OnOK()
{
    StoreLeftHanded();
    // The fade is completed first, so the saved settings hold its end volume.
    EndMusicFade(true);
    SaveGameSettings(GetContext());
    QuitScreenLoop(e_ModalResult::Ok);
}

void SettingsScreen::OnCancel()
{
    // The fade stops where it is; the snapshot restore below then puts back all the volumes.
    EndMusicFade(false);
    GameContext & context = GetContext();
    if (context.HasWindowModeController()) {
        context.GetWindowModeController().SetPreferredVideoMode(m_Saved.videoMode, m_Saved.fullScreen);
    }
    context.SetLowPerformanceUser(m_Saved.effectsOff);
    context.GetCursorManager().SetSystemCursorMode(m_Saved.systemCursor);
    if (m_Saved.volumes) {
        m_Saved.volumes->Restore();
    }
    QuitScreenLoop(e_ModalResult::Cancel);
}

void SettingsScreen::OnSelectResolution()
{
    if (!m_pResolutionDropdown) {
        return;
    }
    // The button stays depressed while the modal drop-down is open.
    m_pResolution->SetDepressed(true);
    ChangeResolution();
    m_pResolution->SetDepressed(false);
}

// The list opens under its button, or over it where the world has no room below, whatever
// place its description gives: it offers the button's choices, and anywhere else it would
// hide what it does not belong to, such as the popup's title.
void SettingsScreen::PlaceResolutionDropdown()
{
    impl::ResolutionDropdown & list = *m_pResolutionDropdown;
    const RectT<float> button = m_pResolution->GetGraphic()->GetPlacementRect(true);
    const CoordConv from = GetCoordConv();
    const CoordConv to = list.GetCoordConv();
    // Maps a point in this popup's world to the list's world through window coordinates, since the
    // two may use different projections.
    const auto inList = [&from, &to](float x, float y) {
        return to.WindowFloatToWorld(from.WorldToWindowFloat(PointT<float>(x, y)));
    };
    RectT<float> size;
    list.GetScreenRect(size);
    RectT<float> world;
    list.GetProjectedRect(world);
    const PointT<float> under = inList(button.left, button.bottom);
    // World y grows downward here. Example: with the button's bottom at y 400 in the list's world,
    // a list height of 150 and a world bottom of 600, 550 <= 600 fits below; from y 500, 650 >
    // 600, so the list opens above, its bottom at the button's top.
    const bool below = under.y + size.GetHeight() <= world.bottom;
    RectPlacement & placement = list.Placement();
    placement.SetAbsoluteOrigin();
    // A center of (0, 1) anchors the list at its bottom-left corner, so it grows upward from the
    // button's top.
    placement.SetCenter(0.0f, below ? 0.0f : 1.0f);
    // The translation is reset so an earlier offset does not shift the list away from the button.
    placement.SetTranslation(PointT<float>(), e_ValueTerm::Term0);
    placement.SetPosition(below ? under : inList(button.left, button.top), e_ValueTerm::Term0);
}

void SettingsScreen::ChangeResolution()
{
    PlaceResolutionDropdown();
    m_Manager.ShowPopupModal(*m_pResolutionDropdown, false, 0);
    if (m_pResolutionDropdown->GetModalResult() != e_ModalResult::Ok) {
        return;
    }
    const VideoMode selected = m_pResolutionDropdown->GetSelectedMode();
    const VideoMode previous = GetPreferredVideoMode();
    // Choosing the mode already preferred changes nothing.
    if (selected == previous) {
        return;
    }
    WindowModeController & controller = GetContext().GetWindowModeController();
    const bool fullScreen = GetWindow().IsFullScreen();
    controller.SetPreferredVideoMode(selected, fullScreen);
    // In a window the new mode applies without asking; in full screen a declined confirmation
    // restores the previous mode.
    if (fullScreen && !ConfirmVideoMode()) {
        controller.SetPreferredVideoMode(previous, fullScreen);
        return;
    }
    SetResolutionTexts(GetWindow().GetVideoMode());
}

bool SettingsScreen::ShowLanguagePopup()
{
    ScreenRefCounterPtr<LanguageScreen> popup;
    // False when no language popup is registered; OnButtonClick then handles the button as an
    // unknown one.
    if (!m_Manager.GetStandardScreens().GetScreen(e_StandardScreenType::LanguagePopup, popup)) {
        return false;
    }
    m_Manager.ShowPopupModal(*popup, true, 0);
    return true;
}

void SettingsScreen::StoreLeftHanded() const
{
    if (m_pLeftHanded) {
        PlayerManager::Instance().GetActivePlayer().SetLeftHanded(m_pLeftHanded->IsChecked());
    }
}

std::vector<VideoMode> SettingsScreen::GetDesignModes() const
{
    const GameContext & context = GetContext();
    // Without a controller there are no design modes and the preferred mode is a default
    // VideoMode.
    return context.HasWindowModeController() ? context.GetWindowModeController().GetDesignModes()
                                             : std::vector<VideoMode>();
}

VideoMode SettingsScreen::GetPreferredVideoMode() const
{
    const GameContext & context = GetContext();
    return context.HasWindowModeController() ? context.GetWindowModeController().GetPreferredVideoMode() : VideoMode();
}

} // namespace zyn
