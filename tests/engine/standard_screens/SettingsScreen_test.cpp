// The settings popup driven by calls at a fixed frame time: the context runs no loop, so the
// popups it would open (confirmation, questions) return at once; those are shown in a real
// window by the integration tests.
#include "engine/controls/TButton.h"
#include "engine/controls/TCheckBox.h"
#include "engine/controls/TSlider.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/resources/Locale.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/screens/PersistGameSettings.h"
#include "engine/sound/Sound.h"
#include "engine/standard_screens/SettingsScreen.h"
#include "engine/standard_screens/StandardScreens.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include "support/FakePersistLocale.h"
#include "support/ScopedDataLocation.h"
#include "support/WindowModeScreens.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace zyn {
namespace {

const float c_Frame = 1.0f / 16.0f;

class StandardSettingsTest : public test::WindowModeScreens {
protected:
    StandardSettingsTest()
    {
        PlayerManager & players = PlayerManager::Instance();
        RefCounterPtr<Player> player;
        if (!players.GetPlayer("Settings", player)) {
            players.CreateNewPlayer("Settings", player);
        }
        player->SetLeftHanded(false);
        players.SetActivePlayer(*player);
        std::remove(SavedDocumentPath().c_str());
        // Making the player active applied its stored settings.
        context->SetLowPerformanceUser(false);
        context->GetCursorManager().SetSystemCursorMode(false);
        modes->switches.clear();
        for (int type = 0; type < c_SoundTypeCount; ++type) {
            for (int term = 0; term < c_VolumeTermCount; ++term) {
                Sound::Instance().SetVolume(static_cast<e_SoundType>(type), term == 0 ? Sound::c_DefaultVolume : 1.0f,
                                            static_cast<e_VolumeTerm>(term));
            }
        }
    }

    ScreenRefCounterPtr<SettingsScreen> Open()
    {
        ScreenRefCounterPtr<SettingsScreen> settings;
        EXPECT_TRUE(manager->GetStandardScreens().GetScreen(e_StandardScreenType::Settings, settings));
        Start(*settings);
        return settings;
    }
    template <class T>
    static RefCounterPtr<T> Object(const SettingsScreen & settings, const std::string & name)
    {
        RefCounterPtr<T> object;
        settings.GetObjects().GetTypedObject(name, object);
        return object;
    }
    static void Click(SettingsScreen & settings, const std::string & name)
    {
        settings.OnButtonClick(*Object<TButton>(settings, name));
    }
    static void SetChecked(const SettingsScreen & settings, const std::string & name, bool checked)
    {
        Object<TCheckBox>(settings, name)->SetChecked(checked);
    }
    void Frames(SettingsScreen & settings, int count) const
    {
        for (int frame = 0; frame < count; ++frame) {
            Frame(settings, c_Frame);
        }
    }
    static float Volume(e_SoundType type) { return Sound::Instance().GetVolumeTerm(type, e_VolumeTerm::User); }
    static std::string SavedDocumentPath()
    {
        return PlayerManager::Instance().GetActivePlayer().DataStorage().GetDataFilePath(
            impl::PersistGameSettings::c_DocumentName);
    }
    static std::string SavedDocument() { return test::ReadWholeFile(SavedDocumentPath()); }
};

// Unchecking the music fades it out at 0.5 a second: 0.7 takes 1.4 s, whole frames of 1/16 s
// end it in the 23rd.
TEST_F(StandardSettingsTest, UncheckingMusicFadesItOut)
{
    const ScreenRefCounterPtr<SettingsScreen> settings = Open();
    ASSERT_TRUE(Sound::Instance().IsSoundEnabled());
    SetChecked(*settings, "MusicVolume", false);
    Frames(*settings, 11);
    EXPECT_NEAR(Volume(e_SoundType::Music), 0.7f - 11 * c_Frame * 0.5f, 1e-5f);
    Frames(*settings, 11);
    EXPECT_GT(Volume(e_SoundType::Music), 0.0f);
    EXPECT_EQ(settings->GetMusicFadeDirection(), -1);
    Frames(*settings, 1);
    EXPECT_EQ(Volume(e_SoundType::Music), 0.0f);
    EXPECT_EQ(settings->GetMusicFadeDirection(), 0);
}

// Opening the popup sets its check boxes from the volumes; that alone changes no volume, so a
// music volume below the default is not faded up to it.
TEST_F(StandardSettingsTest, OpeningThePopupLeavesTheVolumesAsTheyAre)
{
    Sound::Instance().SetVolume(e_SoundType::Music, 0.4f, e_VolumeTerm::User);
    const ScreenRefCounterPtr<SettingsScreen> settings = Open();
    EXPECT_TRUE(Object<TCheckBox>(*settings, "MusicVolume")->IsChecked());
    Frames(*settings, 20);
    EXPECT_EQ(settings->GetMusicFadeDirection(), 0);
    EXPECT_FLOAT_EQ(Volume(e_SoundType::Music), 0.4f);
}

// OK in the middle of a fade ends it at its target; cancel ends it where it is and puts back
// the volumes of the loop start, after which nothing fades.
TEST_F(StandardSettingsTest, OkEndsTheFadeAtItsTargetAndCancelPutsTheStartBack)
{
    ScreenRefCounterPtr<SettingsScreen> settings = Open();
    SetChecked(*settings, "MusicVolume", false);
    Frames(*settings, 10);
    Click(*settings, "OK");
    EXPECT_EQ(settings->GetModalResult(), e_ModalResult::Ok);
    EXPECT_EQ(Volume(e_SoundType::Music), 0.0f);
    EXPECT_EQ(settings->GetMusicFadeDirection(), 0);

    Start(*settings);
    EXPECT_FALSE(Object<TCheckBox>(*settings, "MusicVolume")->IsChecked());
    SetChecked(*settings, "MusicVolume", true);
    Frames(*settings, 10);
    Click(*settings, "OK");
    EXPECT_FLOAT_EQ(Volume(e_SoundType::Music), Sound::c_DefaultVolume);

    Start(*settings);
    Object<TSlider>(*settings, "SoundVolume")->SetValue(0.25f);
    SetChecked(*settings, "MusicVolume", false);
    Frames(*settings, 10);
    Press(e_Key::Escape);
    EXPECT_EQ(settings->GetModalResult(), e_ModalResult::Cancel);
    EXPECT_FLOAT_EQ(Volume(e_SoundType::Music), Sound::c_DefaultVolume);
    EXPECT_FLOAT_EQ(Volume(e_SoundType::Effects), Sound::c_DefaultVolume);
    Frames(*settings, 5);
    EXPECT_FLOAT_EQ(Volume(e_SoundType::Music), Sound::c_DefaultVolume);
}

// The fade moves the player's own term: with another term at 0.5 it still ends at 0 going out
// and at 0.7 coming back, and the other term stays.
TEST_F(StandardSettingsTest, TheFadeEndsWhateverTheOtherVolumeTerms)
{
    Sound::Instance().SetVolume(e_SoundType::Music, 0.5f, e_VolumeTerm::Term1);
    const ScreenRefCounterPtr<SettingsScreen> settings = Open();
    SetChecked(*settings, "MusicVolume", false);
    Frames(*settings, 23);
    EXPECT_EQ(settings->GetMusicFadeDirection(), 0);
    EXPECT_EQ(Volume(e_SoundType::Music), 0.0f);
    SetChecked(*settings, "MusicVolume", true);
    Frames(*settings, 23);
    EXPECT_EQ(settings->GetMusicFadeDirection(), 0);
    EXPECT_FLOAT_EQ(Volume(e_SoundType::Music), Sound::c_DefaultVolume);
    EXPECT_FLOAT_EQ(Sound::Instance().GetVolume(e_SoundType::Music), 0.35f);
}

// The description has an effects slider and no environment control: the slider sets both.
TEST_F(StandardSettingsTest, WithoutAnEnvironmentSliderTheEffectsSliderSetsBoth)
{
    const ScreenRefCounterPtr<SettingsScreen> settings = Open();
    Object<TSlider>(*settings, "SoundVolume")->SetValue(0.3f);
    EXPECT_FLOAT_EQ(Volume(e_SoundType::Effects), 0.3f);
    EXPECT_FLOAT_EQ(Volume(e_SoundType::Environment), 0.3f);
    EXPECT_FLOAT_EQ(Volume(e_SoundType::Music), Sound::c_DefaultVolume);
}

// A button the popup does not know ends it with its name; the left-handed choice is kept for
// the player although nothing was saved.
TEST_F(StandardSettingsTest, SupportAnswersItsNameAndKeepsTheLeftHandedChoice)
{
    const ScreenRefCounterPtr<SettingsScreen> settings = Open();
    SetChecked(*settings, "LeftHanded", true);
    Click(*settings, "Support");
    EXPECT_EQ(settings->GetModalResult(), "Support");
    EXPECT_TRUE(PlayerManager::Instance().GetActivePlayer().IsLeftHanded());
    EXPECT_EQ(SavedDocument().find("<LeftHanded>true"), std::string::npos);
}

// OK saves the choices into the active player's "framework" document.
TEST_F(StandardSettingsTest, OkSavesTheChoicesForTheActivePlayer)
{
    context->SetLowPerformanceUser(true);
    const ScreenRefCounterPtr<SettingsScreen> settings = Open();
    EXPECT_TRUE(Object<TCheckBox>(*settings, "EffectsOff")->IsChecked());
    SetChecked(*settings, "Cursor", false);
    SetChecked(*settings, "LeftHanded", true);
    Object<TSlider>(*settings, "SoundVolume")->SetValue(0.25f);
    Press(e_Key::Return, true);
    EXPECT_TRUE(settings->IsScreenLoopRunning());
    Press(e_Key::Return);
    EXPECT_EQ(settings->GetModalResult(), e_ModalResult::Ok);
    const std::string saved = SavedDocument();
    for (const char * part : {"<Fullscreen>false</Fullscreen>", "<VideoMode>1024x768x32</VideoMode>",
                              "<EffectsOff>true</EffectsOff>", "<SystemCursor>true</SystemCursor>",
                              "<Effects>0.25</Effects>", "<Background>0.25</Background>", "<Music>0.7</Music>",
                              "<LeftHanded>true</LeftHanded>"}) {
        EXPECT_NE(saved.find(part), std::string::npos) << part << " in " << saved;
    }
}

// The resolution label tells the mode the window has: in a window it is not the resolution
// that full screen would use (the preferred 1024x768).
TEST_F(StandardSettingsTest, TheResolutionLabelTellsTheWindowsOwnMode)
{
    const struct {
        VideoMode mode;
        bool fullScreen;
        const char * label;
    } cases[] = {
        {VideoMode(640, 480, 32), false, "640x480  (4:3)"},
        {VideoMode(800, 500, 32), false, "800x500  (16:10)"},
        {VideoMode(1280, 720, 32), true, "1280x720  (16:9)"},
    };
    for (const auto & c : cases) {
        window->SetVideoMode(c.mode, c.fullScreen);
        const ScreenRefCounterPtr<SettingsScreen> settings = Open();
        EXPECT_EQ(Object<TText>(*settings, "ResolutionLabel")->GetText().GetText(), c.label);
        Press(e_Key::Escape);
    }
    window->SetVideoMode(VideoMode(640, 480, 32), false);
}

// Cancel puts back the cursor, the effects, the video mode and the volumes of the loop start,
// also through a screen recreated meanwhile; the left-handed choice stays untouched.
TEST_F(StandardSettingsTest, CancelPutsBackTheLoopStartEvenAfterARecreation)
{
    ScreenRefCounterPtr<SettingsScreen> settings = Open();
    SetChecked(*settings, "Cursor", false);
    SetChecked(*settings, "EffectsOff", false);
    context->SetLowPerformanceUser(true);
    Object<TSlider>(*settings, "SoundVolume")->SetValue(0.1f);
    modes->preferredMode = VideoMode(1280, 800, 32);
    settings->Recreate(ProgressInfo::NoProgress());
    Press(e_Key::Escape);
    EXPECT_EQ(settings->GetModalResult(), e_ModalResult::Cancel);
    EXPECT_FALSE(context->GetCursorManager().IsSystemCursorMode());
    EXPECT_FALSE(context->IsLowPerformanceUser());
    EXPECT_EQ(modes->preferredMode, VideoMode(1024, 768, 32));
    EXPECT_FLOAT_EQ(Volume(e_SoundType::Effects), Sound::c_DefaultVolume);
    EXPECT_FLOAT_EQ(Volume(e_SoundType::Environment), Sound::c_DefaultVolume);
}

// "Language" shows only while the player may choose among several languages; "Resolution"
// only while there are design modes.
TEST_F(StandardSettingsTest, LanguageAndResolutionShowOnlyWithSomethingToChoose)
{
    test::FakePersistLocale one({"EN"}, "EN", true, "EN");
    Locale::Instance().LoadLocale(one);
    ScreenRefCounterPtr<SettingsScreen> settings = Open();
    EXPECT_FALSE(Object<TButton>(*settings, "Language")->IsEnabled());
    EXPECT_TRUE(Object<TButton>(*settings, "Resolution")->IsEnabled());
    settings->QuitScreenLoop();

    test::FakePersistLocale two({"EN", "DE"}, "EN", true, "EN");
    Locale::Instance().LoadLocale(two);
    modes->modes.clear();
    Start(*settings);
    EXPECT_TRUE(Object<TButton>(*settings, "Language")->IsEnabled());
    EXPECT_FALSE(Object<TButton>(*settings, "Resolution")->IsEnabled());
}

// Effects go off only when the question "ChangeEffects" is answered yes (here nobody answers);
// a description without the question switches them off at once.
TEST_F(StandardSettingsTest, EffectsGoOffAfterTheQuestion)
{
    ScreenRefCounterPtr<SettingsScreen> settings = Open();
    SetChecked(*settings, "EffectsOff", true);
    EXPECT_FALSE(Object<TCheckBox>(*settings, "EffectsOff")->IsChecked());
    EXPECT_FALSE(context->IsLowPerformanceUser());

    game.Edit("xml/framework.xml", "<ChangeEffects>", "<OtherQuestion>");
    game.Edit("xml/framework.xml", "</ChangeEffects>", "</OtherQuestion>");
    manager->GetStandardScreens().ClearCachedScreens();
    settings = Open();
    SetChecked(*settings, "EffectsOff", true);
    EXPECT_TRUE(context->IsLowPerformanceUser());
    SetChecked(*settings, "EffectsOff", false);
    EXPECT_FALSE(context->IsLowPerformanceUser());
}

// The window telling of a switch moves "Fullscreen" with it, without switching again.
TEST_F(StandardSettingsTest, AWindowModeChangeMovesTheFullScreenBox)
{
    const ScreenRefCounterPtr<SettingsScreen> settings = Open();
    window->SetVideoMode(VideoMode(640, 480, 32), true);
    ASSERT_TRUE(window->IsFullScreen());
    settings->OnWindowModeChanged(*window, WindowEventSink::c_ModeFullScreenChanged);
    EXPECT_TRUE(Object<TCheckBox>(*settings, "Fullscreen")->IsChecked());
    EXPECT_TRUE(modes->switches.empty());
}

} // namespace
} // namespace zyn
