#pragma once

#include "engine/runtime/XmlPath.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/screens/TModalScreen.h"
#include "engine/shell/VideoMode.h"
#include "engine/sound/Sound.h"

#include <vector>

namespace zyn {

class ScreenManager;
class SoundVolumeSnapshot;
class TCheckBox;
class TSlider;
class TText;

namespace impl {
class ConfirmVideoModeScreen;
class ResolutionDropdown;
} // namespace impl

// The standard options popup. Its controls, each optional, act at once: "Fullscreen" (a
// switch into full screen is confirmed), "Resolution" (a drop-down of the design modes),
// "EffectsOff" (asked first through the message "ChangeEffects"), "Cursor", "LeftHanded",
// the volumes "MusicVolume", "SoundVolume" and "EnvironmentVolume" as sliders or check boxes
// (the music check box fades), and "Language". OK keeps and saves what was changed; cancel
// puts back what was in force when the loop started. Other buttons ("Support", "Review")
// answer their names. "ResolutionLabel" and "ResolutionRatioLabel" tell the mode the window
// has, which in a window may be smaller than the resolution full screen would use.
class SettingsScreen : public TModalScreen {
public:
    static constexpr float c_DefaultMusicFadeRate = 0.5f;

    SettingsScreen(ScreenManager & manager, ProgressInfo progress, const XmlPath & settingsPath);
    ~SettingsScreen() override;

    // +1 while the music fades in, -1 while it fades out, 0 otherwise.
    int GetMusicFadeDirection() const { return m_MusicFadeDirection; }
    impl::ResolutionDropdown * GetResolutionDropdown() const { return m_pResolutionDropdown.Get(); }
    impl::ConfirmVideoModeScreen * GetVideoModeConfirmation() const { return m_pConfirmation.Get(); }

    void Recreate(ProgressInfo progress) override;
    void CalcScene() override;
    void OnKeyDown(KeyboardInput & input, e_Key key) override;
    void OnButtonClick(TButton & button) override;
    void OnCheckBoxChange(TCheckBox & checkBox) override;
    void OnSliderValueChange(TSlider & slider) override;
    void OnSliderStopDragging(TSlider & slider) override;
    void OnWindowModeChanged(Window & window, int change) override;

protected:
    void OnInitScreenLoop(bool continued) override;

private:
    // What the loop start finds, for cancel to put back.
    struct SavedState {
        RefCounterPtr<SoundVolumeSnapshot> volumes;
        VideoMode videoMode;
        bool fullScreen = false;
        bool systemCursor = false;
        bool effectsOff = false;
    };

    void CreateVideoModeConfirmation();
    void InitControls();
    void InitVolumeControls(bool soundEnabled);
    void SetResolutionTexts(const VideoMode & mode) const;
    void SetFullScreen(bool fullScreen);
    void SetEffectsOff(bool effectsOff);
    void SetVolume(e_SoundType type, float volume) const;
    void PlayTestSound() const;
    void OnVolumeCheckBox(e_SoundType type, bool checked);
    void EndMusicFade(bool toTarget);
    // Shows the confirmation when it exists and this screen is active; true unless declined.
    bool ConfirmVideoMode();
    void OnOK();
    void OnCancel();
    void OnSelectResolution();
    void PlaceResolutionDropdown();
    void ChangeResolution();
    bool ShowLanguagePopup();
    void StoreLeftHanded() const;
    std::vector<VideoMode> GetDesignModes() const;
    VideoMode GetPreferredVideoMode() const;
    // The sound type of a volume control, or -1 when it is none.
    template <class T>
    int VolumeTypeOf(const T & control, const RefCounterPtr<T> (&controls)[c_SoundTypeCount]) const;

    ScreenManager & m_Manager;
    XmlPath m_SettingsPath;
    RefCounterPtr<TCheckBox> m_pFullscreen;
    RefCounterPtr<TCheckBox> m_pCursor;
    RefCounterPtr<TCheckBox> m_pLeftHanded;
    RefCounterPtr<TCheckBox> m_pEffectsOff;
    // Indexed by the sound type.
    RefCounterPtr<TSlider> m_VolumeSliders[c_SoundTypeCount];
    RefCounterPtr<TCheckBox> m_VolumeCheckBoxes[c_SoundTypeCount];
    RefCounterPtr<TButton> m_pLanguage;
    RefCounterPtr<TButton> m_pSupport;
    RefCounterPtr<TButton> m_pResolution;
    RefCounterPtr<TButton> m_pReview;
    RefCounterPtr<TText> m_pResolutionLabel;
    RefCounterPtr<TText> m_pResolutionRatioLabel;
    ScreenRefCounterPtr<impl::ResolutionDropdown> m_pResolutionDropdown;
    ScreenRefCounterPtr<impl::ConfirmVideoModeScreen> m_pConfirmation;
    bool m_Updating = false;
    SavedState m_Saved;
    float m_MusicFadeRate = c_DefaultMusicFadeRate;
    int m_MusicFadeDirection = 0;
};

} // namespace zyn
