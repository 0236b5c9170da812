/*
 * Tests a slide show screen that pages through slide screens described in XML, driven by a
 * hand-advanced clock. The fixture writes a data folder with the slide descriptions and a
 * background bitmap, then loads two languages with English selected. Each test starts a show and
 * steps it frame by frame through Frame, which advances the clocks before CalcScene. TestShow
 * reaches into the transition sequence to see which slide the newest transition concerns.
 * TransitionCounter, added as a sink to that sequence's events, tallies open and close transitions
 * per slide node, while other tests cover localized name lookup, numbered picture slides, input
 * styles, empty shows and credits recreation.
 */
#include "engine/graphics/pictures/Image.h"
#include "engine/resources/Locale.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/ScreenTransitionImpl.h"
#include "engine/screens/TScreen.h"
#include "engine/screens/TransitionSequence.h"
#include "engine/standard_screens/CreditsScreen.h"
#include "engine/standard_screens/LocalizedResourceName.h"
#include "engine/standard_screens/PureSlideScreen.h"
#include "engine/standard_screens/PureSlideScreenLoader.h"
#include "engine/standard_screens/SlideShowScreen.h"
#include "engine/standard_screens/StandardScreens.h"
#include "engine/tobjects/TObjectList.h"

#include "support/GameDataFolder.h"
#include "support/ManualGraphicsTime.h"
#include "support/ScreenSetup.h"
#include "support/TestPictures.h"
#include "support/TwoLanguages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;

// Exact in binary, so that the countdowns reach 0 on a frame boundary.
constexpr float c_Frame = 1.0f / 32.0f;

// A show of three described slides; "Broken" holds a video that does not exist.
const char c_Slides[] = R"(<?xml version="1.0"?>
<slides>
  <Timed>
    <Speed>2.5</Speed>
    <SlideScreens>
      <Transition><Type>Fade</Type><Duration>1</Duration></Transition>
      <One/><Two/><Three/>
    </SlideScreens>
  </Timed>
  <Untimed>
    <Speed>0</Speed>
    <SlideScreens><One/><Two/><Three/></SlideScreens>
  </Untimed>
  <WithBroken>
    <Speed>1</Speed>
    <SlideScreens>
      <CloseTransition><Type>Fade</Type><Duration>0.5</Duration></CloseTransition>
      <One/>
      <Broken><TObjects><TVideo><Movie><Source>video/none.ogv</Source></Movie></TVideo></TObjects></Broken>
      <Three/>
    </SlideScreens>
  </WithBroken>
  <Empty><SlideScreens/></Empty>
  <Pictures>
    <TObjects><TTiledImage><Background><Source>gfx/back</Source></Background></TTiledImage></TObjects>
    <SlideScreens>
      <Intro><SlideSource>gfx/pic</SlideSource><Position>abs 10, abs 20</Position></Intro>
      <Last/>
    </SlideScreens>
  </Pictures>
  <EmptySource><SlideScreens><One/><Bad><SlideSource></SlideSource></Bad><Three/></SlideScreens></EmptySource>
</slides>)";

// Exposes the slide transitions to the test.
class TestShow : public SlideShowScreen {
public:
    using SlideShowScreen::SlideShowScreen;
    using SlideShowScreen::GetTransition;

    // The slide screen of the newest transition, and whether that transition opens it.
    Screen & Newest() const { return GetTransition().GetHead()->GetTransition().GetScreen(); }
    // True when the newest transition is a ScreenTransitionImpl; the first slide of a show is
    // shown without one, so this tells it apart from slides reached by a change.
    bool NewestIsTimed() const
    {
        return dynamic_cast<ScreenTransitionImpl *>(&GetTransition().GetHead()->GetTransition()) != nullptr;
    }
};

// Counts the transitions that start, per slide node name and kind.
class TransitionCounter : public ScreenEventSink {
public:
    // Keys are the slide node name plus ":open" or ":close", e.g. "One:close"; a screen that is
    // not a TScreen is counted under "?".
    void OnScreenTransitionStarted(Screen & screen, RefCounterPtr<ScreenTransition> transition) override
    {
        const auto * slide = dynamic_cast<const TScreen *>(&screen);
        const std::string name = slide ? slide->GetObjectNode().GetName() : "?";
        ++counts[name + (transition->IsOpenTransition() ? ":open" : ":close")];
    }
    std::map<std::string, int> counts;
};

// Same naming rule as TransitionCounter: the TScreen's object node name, or "?" for any other
// screen.
std::string SlideName(const Screen & screen)
{
    const auto * slide = dynamic_cast<const TScreen *>(&screen);
    return slide ? slide->GetObjectNode().GetName() : "?";
}

class SlideShowScreenTest : public ::testing::Test {
protected:
    SlideShowScreenTest()
    {
        data.Write("xml/framework.xml", "<framework/>");
        data.Write("xml/slides.xml", c_Slides);
        data.Write("gfx/back.bmp", test::BmpBytes(*test::MakeFilled(8, 8, Color(0, 0, 255, 255))));
        test::TwoLanguages languages;
        Locale::Instance().LoadLocale(languages);
        Locale::Instance().SetLanguageId("EN", false);
    }
    // Tests switch the shared Locale instance to DE; resetting it to EN keeps that choice from
    // leaking into later tests.
    ~SlideShowScreenTest() override { Locale::Instance().SetLanguageId("EN", false); }

    // The show is made active before its screen loop is initialised; the caller gets it back ready
    // for Frame.
    RefCounterPtr<TestShow> Start(const std::string & name) const
    {
        RefCounterPtr<TestShow> show(new TestShow(*setup.context, XmlPath("slides/" + name)));
        show->SetActive(true);
        show->InitScreenLoop(false);
        return show;
    }

    // Clocks advance before CalcScene, so each call sees exactly one frame of 1/32 s; 32 calls
    // make one second.
    void Frame(SlideShowScreen & show) const
    {
        setup.AdvanceClocks(c_Frame);
        show.CalcScene();
    }

    // The frames until the show leaves the slide it shows, at most limit.
    int FramesOnSlide(SlideShowScreen & show, int limit) const
    {
        // Returns the first frame on which the index changes or the loop stops, so reaching the
        // end of the show also counts; -1 means neither happened within limit, as with speed 0.
        const unsigned index = show.GetCurrentSlideIndex();
        for (int frame = 1; frame <= limit; ++frame) {
            Frame(show);
            if (show.GetCurrentSlideIndex() != index || !show.IsScreenLoopRunning()) {
                return frame;
            }
        }
        return -1;
    }

    // Writes a 4x4 orange bitmap under name plus ".bmp", which is enough for the resource lookups
    // to find that name.
    void WritePicture(const std::string & name) const
    {
        data.Write(name + ".bmp", test::BmpBytes(*test::MakeFilled(4, 4, Color(200, 100, 0, 255))));
    }

    // Members are built in this order, so the data folder and the manual time exist before setup
    // is made.
    test::GameDataFolder data;
    test::ManualGraphicsTime time;
    test::ScreenSetup setup;
};

// With a_PC and a_EN both present the platform variant wins, and b_EN_PC is chosen over b_PC_EN. c
// has no variant, so its bare name stands, and the absent d gives an empty string. Under DE only
// English b variants exist, so nothing matches; IsDataResourcePresent checks the exact name given,
// so a_DE is absent even though gfx/a exists.
TEST_F(SlideShowScreenTest, NamesResolveToTheMostSpecificVariantThatExists)
{
    for (const char * name : {"gfx/a", "gfx/a_EN", "gfx/a_PC", "gfx/b_PC_EN", "gfx/b_EN_PC", "gfx/c"}) {
        WritePicture(name);
    }
    EXPECT_EQ(ResolveLocalizedName("gfx/a"), "gfx/a_PC");
    EXPECT_EQ(ResolveLocalizedName("gfx/b"), "gfx/b_EN_PC");
    EXPECT_EQ(ResolveLocalizedName("gfx/c"), "gfx/c");
    EXPECT_EQ(ResolveLocalizedName("gfx/d"), "");
    Locale::Instance().SetLanguageId("DE", false);
    EXPECT_EQ(ResolveLocalizedName("gfx/b"), "") << "only English variants exist";
    EXPECT_TRUE(IsDataResourcePresent("gfx/a_EN"));
    EXPECT_FALSE(IsDataResourcePresent("gfx/a_DE"));
}

// pic_PC stands for "pic"; the numbers start at 0 or 1 and stop at the first gap.
TEST_F(SlideShowScreenTest, PictureNamesStopAtTheFirstMissingNumber)
{
    RefCounterPtr<SettingsNode> node = EasySettings(XmlPath("slides/Pictures/SlideScreens/Intro"));
    for (const char * name : {"gfx/pic_PC", "gfx/pic1", "gfx/pic2"}) {
        WritePicture(name);
    }
    // In the first folder, pic_PC stands for pic, and pic1 and pic2 follow, giving three names.
    EXPECT_THAT(impl::PureSlideScreenLoader(*node).GetPictures(), ElementsAre("gfx/pic_PC", "gfx/pic1", "gfx/pic2"));

    // A second folder holds pic, pic0 and pic2: here the numbering starts at 0 and stops at the
    // missing pic1, so pic2 is left out.
    test::GameDataFolder other;
    other.Write("xml/slides.xml", c_Slides);
    node = EasySettings(XmlPath("slides/Pictures/SlideScreens/Intro"));
    for (const char * name : {"gfx/pic", "gfx/pic0", "gfx/pic2"}) {
        other.Write(std::string(name) + ".bmp", test::BmpBytes(*test::MakeFilled(4, 4, Color(0, 0, 0, 255))));
    }
    impl::PureSlideScreenLoader loader(*node);
    EXPECT_THAT(loader.GetPictures(), ElementsAre("gfx/pic", "gfx/pic0"));
    ScreenRefCounterPtr<Screen> slide;
    // Index 1 is the second name, gfx/pic0; the slide is a transparent PureSlideScreen whose
    // sprite sits at the Intro node's Position, with left at 10.
    ASSERT_TRUE(loader.LoadSlide(*setup.context, 1, slide));
    const auto * picture = dynamic_cast<impl::PureSlideScreen *>(slide.Get());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->IsTransparent());
    EXPECT_EQ(picture->GetImage().GetSprite()->GetPlacementRect(true).left, 10.0f);
    // Index 2 is past the two names, so LoadSlide answers false and leaves slide null.
    EXPECT_FALSE(loader.LoadSlide(*setup.context, 2, slide));
    EXPECT_TRUE(slide.IsNull());
}

// The first slide is there at once; the next ones stay the speed plus both transitions.
TEST_F(SlideShowScreenTest, TheTimerCountsTheTransitionsIn)
{
    const RefCounterPtr<TestShow> show = Start("Timed");
    EXPECT_EQ(show->GetSlideCount(), 3u);
    EXPECT_EQ(show->GetCurrentSlideIndex(), 0u);
    EXPECT_TRUE(show->IsFirstSlide());
    EXPECT_FALSE(show->NewestIsTimed()) << "the first slide comes without a transition";
    // 2.5 s at 32 frames per second is 80 frames; the first slide has no opening transition to
    // wait for.
    EXPECT_EQ(FramesOnSlide(*show, 1000), 80) << "2.5 s";
    EXPECT_TRUE(show->NewestIsTimed());
    EXPECT_EQ(SlideName(show->Newest()), "Two");
    // Later slides last (2.5 + 1 + 1) s × 32 = 144 frames.
    EXPECT_EQ(FramesOnSlide(*show, 1000), 144) << "2.5 s and two transitions of 1 s";
    EXPECT_TRUE(show->IsLastSlide());
    // Leaving the last slide ends the loop after the same 144 frames, with the result Ok.
    EXPECT_EQ(FramesOnSlide(*show, 1000), 144);
    EXPECT_FALSE(show->IsScreenLoopRunning());
    EXPECT_EQ(show->GetModalResult(), e_ModalResult::Ok);
}

TEST_F(SlideShowScreenTest, InputMovesTheShowByItsStyle)
{
    const MouseInputButtonEvent press(e_MouseButton::Left, MouseHitTestInfo(PointT<int>(5, 5)));
    const std::vector<TouchInfo> touch{TouchInfo(PointT<int>(5, 5), e_TouchPhase::Began)};
    // As the table sets them, style 1 lets a click advance, style 2 a key, style 3 both, and style
    // 0 neither.
    const struct {
        unsigned style;
        bool click;
        bool key;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    for (const auto & entry : cases) {
        const RefCounterPtr<TestShow> show = Start("Untimed");
        show->SetSlideShowScreenStyle(entry.style);
        // Untimed has speed 0, so without input the slide index stays at 0 through 200 frames.
        EXPECT_EQ(FramesOnSlide(*show, 200), -1) << "speed 0 never moves by itself";
        show->OnMouseButtonDown(setup.window->GetMouseInput(), press);
        EXPECT_EQ(show->GetCurrentSlideIndex(), entry.click ? 1u : 0u) << entry.style;
        show->OnKeyDown(setup.window->GetKeyboardInput(), e_Key::Space);
        EXPECT_EQ(show->GetCurrentSlideIndex(), (entry.click ? 1u : 0u) + (entry.key ? 1u : 0u)) << entry.style;
        // F5 and Control end the show under no style.
        show->OnKeyDown(setup.window->GetKeyboardInput(), e_Key::F5);
        show->OnKeyDown(setup.window->GetKeyboardInput(), e_Key::Control);
        EXPECT_TRUE(show->IsScreenLoopRunning()) << entry.style;
        // With clicks allowed, style 1 sits on slide 1 and style 3 on slide 2 at this point; two
        // touches take either one past the last slide.
        show->OnTouchesBegan(setup.window->GetTouchInput(), touch);
        show->OnTouchesBegan(setup.window->GetTouchInput(), touch);
        if (entry.click) {
            EXPECT_FALSE(show->IsScreenLoopRunning()) << "a touch past the last slide ends the show";
            EXPECT_EQ(show->GetModalResult(), e_ModalResult::Ok);
        }
    }
    const RefCounterPtr<TestShow> show = Start("Untimed");
    // Escape ends the show with Cancel rather than Ok, here under the default style.
    show->OnKeyDown(setup.window->GetKeyboardInput(), e_Key::Escape);
    EXPECT_FALSE(show->IsScreenLoopRunning());
    EXPECT_EQ(show->GetModalResult(), e_ModalResult::Cancel);
}

TEST_F(SlideShowScreenTest, AShowWithoutSlidesEndsAtOnce)
{
    // Empty has no slide nodes; EmptySource has a Bad node whose SlideSource is empty, after One.
    for (const char * name : {"Empty", "EmptySource"}) {
        const RefCounterPtr<TestShow> show = Start(name);
        if (std::string(name) == "Empty") {
            EXPECT_FALSE(show->IsScreenLoopRunning());
            EXPECT_EQ(show->GetModalResult(), e_ModalResult::Ok);
            continue;
        }
        // The loaders made before the faulty node stay, and the show goes on with them.
        EXPECT_EQ(show->GetSlideCount(), 1u);
        EXPECT_TRUE(show->IsScreenLoopRunning());
    }
}

// The slide shown stays until the next one that can be built exists, and is then closed once.
TEST_F(SlideShowScreenTest, ABrokenSlideIsPassedOver)
{
    const RefCounterPtr<TestShow> show = Start("WithBroken");
    TransitionCounter counter;
    show->GetTransition().GetEvents().AddSink(counter);
    EXPECT_EQ(SlideName(show->Newest()), "One");
    // At speed 1, One holds for 32 frames; the index then goes straight to 2, past Broken, whose
    // video source does not exist.
    EXPECT_EQ(FramesOnSlide(*show, 1000), 32);
    EXPECT_EQ(show->GetCurrentSlideIndex(), 2u);
    EXPECT_EQ(SlideName(show->Newest()), "Three");
    // 64 more frames, two seconds, give the 0.5 s close transition time to run out before the
    // counts are read.
    for (int frame = 0; frame < 64; ++frame) {
        Frame(*show);
    }
    EXPECT_EQ(counter.counts["One:close"], 1);
    EXPECT_EQ(counter.counts["Three:open"], 1);
    EXPECT_EQ(counter.counts.count("?:close"), 0u);
    // counter is destroyed before show, so the sink is removed while both still exist.
    show->GetTransition().GetEvents().RemoveSink(counter);
}

// Picture slides lie over the "Background" objects, which left the screen's own list.
TEST_F(SlideShowScreenTest, BackgroundsStayBehindEverySlide)
{
    // Written before Start, so the Intro slide finds gfx/pic when the show is built.
    WritePicture("gfx/pic");
    const RefCounterPtr<TestShow> show = Start("Pictures");
    RefCounterPtr<TObject> background;
    EXPECT_FALSE(show->GetObjects().FindTypedObject("Background", background));
    EXPECT_EQ(show->GetSlideCount(), 2u);
    EXPECT_NE(dynamic_cast<impl::PureSlideScreen *>(&show->Newest()), nullptr);
    // One frame of calculation runs before anything is rendered.
    Frame(*show);
    // Renders screen inside a fresh scene and returns the first texture of each draw record, in
    // draw order.
    const auto draw = [&](Screen & screen) {
        setup.renderer->ClearLogs();
        setup.renderer->BeginScene();
        screen.RenderScene();
        setup.renderer->EndScene();
        std::vector<const Texture *> textures;
        for (const impl::DrawRecord & record : setup.renderer->GetDrawLog()) {
            textures.push_back(record.texture1);
        }
        return textures;
    };
    const std::vector<const Texture *> slide = draw(show->Newest());
    ASSERT_EQ(slide.size(), 1u);
    const std::vector<const Texture *> all = draw(*show);
    ASSERT_EQ(all.size(), 2u);
    // Drawn from the show, the background texture comes first and the slide's own texture second.
    EXPECT_NE(all[0], slide[0]) << "the background comes first";
    EXPECT_EQ(all[1], slide[0]);
}

// The standard credits screen; recreated after a display change, it keeps its speed, style
// and page.
TEST_F(SlideShowScreenTest, RecreatedCreditsKeepTheirPage)
{
    // Replaces the framework description, so the Credits standard screen has three slides and no
    // Speed or style.
    data.Write("xml/framework.xml",
               "<framework><Screens><Credits><SlideScreens><One/><Two/><Three/></SlideScreens></Credits></Screens>"
               "</framework>");
    const RefCounterPtr<ScreenManager> manager(new ScreenManager(*setup.context, nullptr));
    ScreenRefCounterPtr<CreditsScreen> credits;
    ASSERT_TRUE(manager->GetStandardScreens().GetScreen(e_StandardScreenType::Credits, credits));
    EXPECT_EQ(credits->GetSlideSpeed(), 0.0f);
    EXPECT_EQ(credits->GetSlideShowScreenStyle(), 0u);
    credits->SetSlideSpeed(4.0f);
    credits->SetActive(true);
    credits->InitScreenLoop(false);
    // Navigate(1) leaves the show on index 1, the page that must survive recreation.
    credits->Navigate(1);
    EXPECT_EQ(credits->GetCurrentSlideIndex(), 1u);
    const CreditsScreen * before = credits.Get();
    // Recreate puts a new object behind the same ScreenRefCounterPtr; the checks below compare it
    // with the old one's speed, style, index and running loop.
    credits->Recreate(ProgressInfo::NoProgress());
    ASSERT_NE(credits.Get(), before);
    EXPECT_EQ(credits->GetSlideSpeed(), 4.0f);
    EXPECT_EQ(credits->GetSlideShowScreenStyle(), 0u);
    EXPECT_EQ(credits->GetCurrentSlideIndex(), 1u);
    EXPECT_TRUE(credits->IsScreenLoopRunning());
    // This reference is dropped before ReleaseScreens.
    credits = nullptr;
    manager->ReleaseScreens();
}

} // namespace
} // namespace zyn
