// Sound, music, sprite-animation and movie objects of screen descriptions, on a recording
// renderer with real cues on OpenAL's null device and movies made by ffmpeg.
#include "engine/runtime/Exception.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/sound/GameSound.h"
#include "engine/tobjects/FadingEffectList.h"
#include "engine/tobjects/TMusic.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TObjectRegistry.h"
#include "engine/tobjects/TSound.h"
#include "engine/tobjects/TSpriteAni.h"
#include "engine/tobjects/TVideo.h"

#include "support/GameDataFolder.h"
#include "support/ManualGraphicsTime.h"
#include "support/MovieFiles.h"
#include "support/OggBytes.h"
#include "support/ScreenSetup.h"
#include "support/TestPictures.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

// Every object the tests make by name lives under screens/Test/TObjects, then its type, then its
// name, which is the path Make builds.
const char c_Screens[] = R"(<screens><Test><TObjects>
  <TSound>
    <OnLoad><PlayOnLoad>1</PlayOnLoad><Event>Hum</Event></OnLoad>
    <ByText>Hum</ByText>
    <Nothing><Event>NoSuchEvent</Event></Nothing>
  </TSound>
  <TMusic><Theme><Event>Theme</Event></Theme></TMusic>
  <TSpriteAni>
    <Once><Source>gfx/strip</Source><Frames>4</Frames><FrameRate>10</FrameRate><Loop>0</Loop>
      <Sound><Event>Hum</Event></Sound></Once>
    <Spin><Source>gfx/strip</Source><Frames>4</Frames><RotateSpeed>90</RotateSpeed><AlphaSpeed>0.5</AlphaSpeed></Spin>
  </TSpriteAni>
  <TVideo>
    <Own><Source>video/m.ogv</Source><Width>640</Width></Own>
    <Boxed><Source>video/m.ogv</Source><Width>1600</Width><Height>900</Height><Position>abs 10, abs 20</Position></Boxed>
    <Screen><Source>video/m.ogv</Source><FitToScreen>1</FitToScreen><AudioVolume>0.25</AudioVolume></Screen>
    <Nowhere><Source>video/none.ogv</Source></Nowhere>
    <Empty><Loop>1</Loop></Empty>
  </TVideo>
</TObjects></Test></screens>)";

class TMediaObjectsTest : public ::testing::Test {
protected:
    TMediaObjectsTest()
    {
        data.Write("xml/framework.xml", "<framework/>");
        data.Write("xml/screens.xml", c_Screens);
        const std::vector<unsigned char> tone = test::EncodeOggTone(20.0f, 440.0f, 8000);
        data.Write("sfx/hum.ogg", std::string(tone.begin(), tone.end()));
        data.Write("xml/sfx.xml", "<sfx><Hum><File1>hum.ogg</File1></Hum><Theme><File1>hum.ogg</File1></Theme></sfx>");
        data.Write("gfx/strip.bmp", test::BmpBytes(*test::MakeFilled(40, 20, Color(0, 255, 0, 255))));
        test::MovieSpec movie;
        // A 160 by 120 movie is 4:3; the box sizes checked in the video test follow from that
        // ratio.
        movie.size = "160x120";
        movie.seconds = 2.0;
        data.Write("video/m.ogv", test::MovieBytes(movie));
        setup.reset(new test::ScreenSetup);
        screen = new Screen(*setup->context);
        // Tests start on an active screen; those that need it inactive switch it off before making
        // their object.
        screen->SetActive(true);
    }

    // Makes one object straight through the registered factory of its type rather than through a
    // list, then casts it to T; the cast gives null when the factory made another type, and a
    // failing factory's exception reaches the caller.
    template <class T>
    RefCounterPtr<T> Make(const std::string & type, const std::string & name)
    {
        RefCounterPtr<SettingsNode> node = EasySettings(XmlPath("screens/Test/TObjects/" + type + "/" + name));
        RefCounterPtr<TObjectBase> object;
        TObjectRegistry::Instance().GetFactory(type)->Create(*screen, *node, ProgressInfo::NoProgress(), object);
        return dynamic_cast<T *>(object.Get());
    }

    // The events of the cues that play.
    std::vector<std::string> Playing() const
    {
        std::vector<std::string> events;
        for (const RefCounterPtr<CadiSound> & cue : setup->context->GetSound().CadiEngine().GetRunningSounds()) {
            // Cues that are finishing are left out, so a sound that is already stopping counts as
            // not playing.
            if (!cue->IsFinishing()) {
                events.push_back(cue->GetEvent());
            }
        }
        return events;
    }

    test::GameDataFolder data;
    test::ManualGraphicsTime time;
    std::unique_ptr<test::ScreenSetup> setup;
    RefCounterPtr<Screen> screen;
};

using Events = std::vector<std::string>;

TEST_F(TMediaObjectsTest, SoundPlaysWithItsScreenUnlessAskedToOutliveIt)
{
    ASSERT_TRUE(setup->context->HasSound());
    // OnLoad is made on an inactive screen: it asks to play on load but has to wait until the
    // screen is activated.
    screen->SetActive(false);
    RefCounterPtr<TSound> onLoad = Make<TSound>("TSound", "OnLoad");
    EXPECT_EQ(onLoad->GetCadiEvent(), "Hum");
    EXPECT_TRUE(onLoad->IsPlayOnLoad());
    EXPECT_FALSE(onLoad->Play(true)) << "the screen is inactive";
    EXPECT_TRUE(Playing().empty());
    // Activating the screen starts the OnLoad cue, and each later hide and show stops and restarts
    // it until Stop.
    screen->SetActive(true);
    EXPECT_EQ(Playing(), Events{"Hum"});
    screen->SetActive(false);
    EXPECT_TRUE(Playing().empty());
    screen->SetActive(true);
    EXPECT_EQ(Playing(), Events{"Hum"});
    onLoad->Stop();
    EXPECT_TRUE(Playing().empty());

    // ByText gives its event as the node's own text rather than in an Event child, and is read the
    // same.
    RefCounterPtr<TSound> byText = Make<TSound>("TSound", "ByText");
    EXPECT_EQ(byText->GetCadiEvent(), "Hum");
    // Play(false) plays the cue apart from the screen, so hiding the screen does not stop it.
    EXPECT_TRUE(byText->Play(false));
    screen->SetActive(false);
    EXPECT_EQ(Playing(), Events{"Hum"}) << "played without the screen";
    screen->SetActive(true);
    EXPECT_FALSE(byText->Play(true)) << "still playing";
    screen->SetActive(false);
    EXPECT_TRUE(Playing().empty()) << "the later Play(true) ties it to the screen again";
    screen->SetActive(true);
    // The sound data holds only Hum and Theme, so NoSuchEvent gives no cue and Play reports false.
    EXPECT_FALSE(Make<TSound>("TSound", "Nothing")->Play(true));
}

TEST_F(TMediaObjectsTest, MusicFollowsTheScreensShowAndHide)
{
    RefCounterPtr<TMusic> music = Make<TMusic>("TMusic", "Theme");
    GameSound & sound = setup->context->GetSound();
    const std::vector<std::string> before = sound.GetMusicStack();
    // Show and hide are signalled by hand through the screen's events; the music stack grows by
    // Theme on show and returns to what it was on hide.
    screen->GetEvents().Signal(&ScreenEventSink::OnScreenShow, *screen);
    ASSERT_EQ(sound.GetMusicStack().size(), before.size() + 1);
    EXPECT_EQ(sound.GetMusicStack().back(), "Theme");
    screen->GetEvents().Signal(&ScreenEventSink::OnScreenHide, *screen);
    EXPECT_EQ(sound.GetMusicStack(), before);
}

TEST_F(TMediaObjectsTest, SpriteAnimationReadsItsSpeedsAndLoopDelay)
{
    const struct {
        const char * delay;
        float least;
        float greatest;
    } cases[] = {{"2, 0", 2, 2}, {"3, 1", 1, 3}, {"1, 3", 1, 3}, {"4", 0, 0}, {"1, 2, 3", 0, 0}, {"", 0, 0}};
    int document = 0;
    for (const auto & c : cases) {
        const std::string name = "ani" + std::to_string(++document);
        // Each case gets its own document, ani1 to ani6, with a root of the same name, and is
        // loaded through a whole list rather than through Make.
        data.Write("xml/" + name + ".xml", "<" + name + "><TSpriteAni><A><Source>gfx/strip</Source><Frames>4</Frames>" +
                                               "<LoopDelay>" + c.delay + "</LoopDelay></A></TSpriteAni></" + name +
                                               ">");
        RefCounterPtr<TObjectList> list = TObjectList::Create(*screen, XmlPath(name), ProgressInfo::NoProgress());
        RefCounterPtr<TSpriteAni> ani;
        list->GetTypedObject("A", ani);
        ASSERT_TRUE(ani);
        bool loop = false;
        float least = -1;
        float greatest = -1;
        ani->GetAnimation().GetFrameLoop(&loop, &least, &greatest);
        EXPECT_TRUE(loop) << c.delay;
        EXPECT_EQ(least, c.least) << c.delay;
        EXPECT_EQ(greatest, c.greatest) << c.delay;
    }
    RefCounterPtr<TSpriteAni> spin = Make<TSpriteAni>("TSpriteAni", "Spin");
    EXPECT_EQ(spin->GetAnimation().GetRotateSpeed(), 90.0f);
    EXPECT_EQ(spin->GetAnimation().GetAlphaChangeSpeed(), 0.5f);
    // Half a second at a rotate speed of 90 must turn the sprite; Reset then puts its angle back
    // to zero.
    spin->CalcScene(0.5f);
    EXPECT_NE(spin->GetSprite()->GetRotationAngle(e_ValueTerm::Term0), 0.0f);
    spin->Reset();
    EXPECT_EQ(spin->GetSprite()->GetRotationAngle(e_ValueTerm::Term0), 0.0f);

    // As a fading effect the animation runs until its sprite can no longer be seen.
    FadingEffectList effects;
    effects.Add(*spin);
    effects.CalcScene(0.5f);
    ASSERT_EQ(effects.Effects().size(), 1u);
    EXPECT_NE(spin->GetSprite()->GetRotationAngle(e_ValueTerm::Term0), 0.0f) << "calculated through the effect";
    spin->GetSprite()->SetAlpha(0.0f, e_ValueTerm::Term0);
    effects.CalcScene(0.5f);
    EXPECT_TRUE(effects.Effects().empty());
}

TEST_F(TMediaObjectsTest, SpriteAnimationSoundRunsWhileTheFramesDo)
{
    RefCounterPtr<TSpriteAni> once = Make<TSpriteAni>("TSpriteAni", "Once");
    ASSERT_NE(once->GetSound(), nullptr);
    // Once plays its sound from the start because it is made on an active screen; Reset stops the
    // cue and the first CalcScene starts it again.
    EXPECT_EQ(Playing(), Events{"Hum"}) << "started with the object on an active screen";
    once->Reset();
    EXPECT_TRUE(Playing().empty());
    once->CalcScene(0.1f);
    EXPECT_EQ(Playing(), Events{"Hum"});
    // Four frames at 10 per second take 0.4 seconds; eleven steps of 0.1 add up to 1.1, past the
    // end, and with Loop 0 the sprite stays on its last frame, index 3, while its sound stops.
    for (int i = 0; i < 10; ++i) {
        once->CalcScene(0.1f);
    }
    EXPECT_EQ(once->GetSprite()->GetFrameIndex(), 3u);
    EXPECT_TRUE(Playing().empty()) << "the frames have run through";
}

TEST_F(TMediaObjectsTest, VideoSizesItsMovieIntoItsBox)
{
    RefCounterPtr<TVideo> own = Make<TVideo>("TVideo", "Own");
    Sprite & ownSprite = *own->GetVideo().GetSprite();
    EXPECT_EQ(ownSprite.GetScaledRect(false).GetWidth(), 160.0f) << "a height of -1 keeps the movie's size";
    RefCounterPtr<TVideo> boxed = Make<TVideo>("TVideo", "Boxed");
    const RectT<float> box = boxed->GetVideo().GetSprite()->GetScaledRect(false);
    // A 4:3 movie in a 16:9 box takes the box's height and four thirds of it as width.
    EXPECT_EQ(box.GetHeight(), 900.0f);
    EXPECT_EQ(box.GetWidth(), 1200.0f);
    EXPECT_EQ(boxed->GetVideo().GetSprite()->Placement().GetPosition(false), PointT<float>(10.0f, 20.0f));
    RefCounterPtr<TVideo> fitted = Make<TVideo>("TVideo", "Screen");
    // FitToScreen sizes the movie to the screen, 800 by 600 in this setup.
    const RectT<float> screenFit = fitted->GetVideo().GetSprite()->GetScaledRect(false);
    EXPECT_EQ(screenFit.GetWidth(), 800.0f);
    EXPECT_EQ(screenFit.GetHeight(), 600.0f);
    EXPECT_NEAR(fitted->GetVideo().GetAudioVolume(), 0.25f, 1e-6f);
    EXPECT_EQ(fitted->GetGraphic(), &fitted->GetVideo());
}

TEST_F(TMediaObjectsTest, VideoRunsOnlyWhileItsScreenIsActive)
{
    screen->SetActive(false);
    RefCounterPtr<TVideo> video = Make<TVideo>("TVideo", "Own");
    EXPECT_TRUE(video->GetVideo().IsPlaying());
    // Each step moves the manual clock and the scene by the same time; the video counts as playing
    // from the start, yet it shows no frame while its screen is inactive.
    time.Advance(1.0);
    video->CalcScene(1.0f);
    EXPECT_EQ(video->GetVideo().GetFrameIndex(), -1) << "made on an inactive screen";
    screen->SetActive(true);
    time.Advance(0.5);
    video->CalcScene(0.5f);
    EXPECT_EQ(video->GetVideo().GetFrameIndex(), 12);
    // Only the half second after activation leads to frame 12; the second that follows on the
    // inactive screen leaves the index at 12.
    screen->SetActive(false);
    time.Advance(1.0);
    video->CalcScene(1.0f);
    EXPECT_EQ(video->GetVideo().GetFrameIndex(), 12);
}

TEST_F(TMediaObjectsTest, VideoWithoutAMovieIsNotMade)
{
    // A Source naming a file that does not exist fails with this exact message, and a node with no
    // Source key at all fails as well.
    EXPECT_EQ(test::ThrownMessage([&] { Make<TVideo>("TVideo", "Nowhere"); }),
              "Error loading video: source file is not found.");
    EXPECT_NE(test::ThrownMessage([&] { Make<TVideo>("TVideo", "Empty"); }).find("Source{os}"), std::string::npos);
}

} // namespace
} // namespace zyn
