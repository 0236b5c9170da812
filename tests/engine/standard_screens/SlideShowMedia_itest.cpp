// Slide shows over outside-made media: a Theora movie that ffmpeg makes, and pictures in a
// package that the velmopak tool packs.
#include "engine/resources/Locale.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/standard_screens/LocalizedResourceName.h"
#include "engine/standard_screens/PureSlideScreenLoader.h"
#include "engine/standard_screens/SlideShowScreen.h"

#include "support/DataTree.h"
#include "support/GameDataFolder.h"
#include "support/ManualGraphicsTime.h"
#include "support/MovieFiles.h"
#include "support/OutsideTools.h"
#include "support/ScreenSetup.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "support/TwoLanguages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

// 2 s of movie is 64 of these frames, and the movie test also clicks at the eighth.
constexpr float c_Frame = 1.0f / 32.0f;

// Movie holds a film slide and then an empty After slide, so leaving the film shows as the slide
// index going from 0 to 1; Packed and Gaps only name a picture source prefix each.
const char c_Slides[] = R"(<?xml version="1.0"?>
<slides>
  <Movie>
    <Speed>0.5</Speed>
    <SlideScreens>
      <Film><TObjects><TVideo><Clip><Source>video/clip.ogv</Source></Clip></TVideo></TObjects></Film>
      <After/>
    </SlideScreens>
  </Movie>
  <Packed><SlideScreens><Pictures><SlideSource>pics/pic</SlideSource></Pictures></SlideScreens></Packed>
  <Gaps><SlideScreens><Pictures><SlideSource>gaps/pic</SlideSource></Pictures></SlideScreens></Gaps>
</slides>)";

class SlideShowMediaTest : public ::testing::Test {
protected:
    SlideShowMediaTest()
    {
        data.Write("xml/framework.xml", "<framework/>");
        data.Write("xml/slides.xml", c_Slides);
        test::TwoLanguages languages;
        Locale::Instance().LoadLocale(languages);
        Locale::Instance().SetLanguageId("EN", false);
    }

    // Frames of the show and of the movie's clock until the show leaves its slide; -1 when
    // it stays for limit frames. click, when not negative, clicks at that frame.
    int FramesOnSlide(SlideShowScreen & show, int limit, int click = -1)
    {
        // The index at the start is the reference: the first frame whose CalcScene reports another
        // index is returned.
        const unsigned index = show.GetCurrentSlideIndex();
        for (int frame = 1; frame <= limit; ++frame) {
            // Both the graphics time and the setup's clocks move by the same step, so the show's
            // timer and the movie's clock stay in step.
            time.Advance(c_Frame);
            setup.AdvanceClocks(c_Frame);
            if (frame == click) {
                // The click comes before this frame's CalcScene, so a click at frame 8 makes the
                // function return 8.
                show.OnMouseButtonDown(setup.window->GetMouseInput(),
                                       MouseInputButtonEvent(e_MouseButton::Left, MouseHitTestInfo(PointT<int>(1, 1))));
            }
            show.CalcScene();
            if (show.GetCurrentSlideIndex() != index) {
                return frame;
            }
        }
        return -1;
    }

    // Packs the pictures into the data folder's package of that name.
    void Pack(const std::string & package, const std::vector<std::string> & pictures) const
    {
        // Each picture becomes a 4x4 one-colour BMP in a temporary tree, which the tool packs into
        // data/<package>.pak.
        test::TempFolder source;
        for (const std::string & picture : pictures) {
            test::WriteTreeFile(source, picture + ".bmp", test::BmpBytes(*test::MakeFilled(4, 4, Color(9, 9, 9, 255))));
        }
        const std::string command = test::QuoteForShell(test::VelmopakPath()) + " pack " +
                                    test::QuoteForShell(source.Path()) + " " +
                                    test::QuoteForShell(data.Path() + "/" + package + ".pak");
        // The tool's output is thrown away; a nonzero exit fails the test and shows the command.
        ASSERT_EQ(test::RunCommand(command + " >/dev/null"), 0) << command;
    }

    test::GameDataFolder data;
    test::ManualGraphicsTime time;
    test::ScreenSetup setup;
};

// The timer waits for the movie of a slide; a click leaves it at once.
TEST_F(SlideShowMediaTest, AMovieHoldsTheTimerUntilItEnds)
{
    test::MovieSpec movie;
    movie.seconds = 2.0;
    const std::string & bytes = test::MovieBytes(movie);
    // MovieBytes gives an empty string when ffmpeg could not make the movie, which ends the test
    // here.
    ASSERT_FALSE(bytes.empty()) << "ffmpeg could not make the movie";
    data.Write("video/clip.ogv", bytes);
    for (const bool click : {false, true}) {
        // Each pass builds a new show starting on slide 0, so the click pass does not begin where
        // the timed pass ended.
        RefCounterPtr<SlideShowScreen> show(new SlideShowScreen(*setup.context, XmlPath("slides/Movie")));
        show->SetActive(true);
        show->InitScreenLoop(false);
        ASSERT_EQ(show->GetCurrentSlideIndex(), 0u);
        const int frames = FramesOnSlide(*show, 200, click ? 8 : -1);
        if (click) {
            EXPECT_EQ(frames, 8);
            continue;
        }
        // At 1/32 s a frame, the 2 s movie lasts 64 frames; below 96 (3 s) the timer did not wait
        // much longer than the movie.
        EXPECT_GE(frames, 64) << "not before the 2 s of the movie";
        EXPECT_LT(frames, 96);
    }
}

// Pictures inside packages are found by the same names as loose files: pics has pic_PC, pic1 and
// pic2 but no pic0, and gaps lacks pic1, so its list stops at gaps/pic0.
TEST_F(SlideShowMediaTest, PackedPicturesAreNamedLikeLooseOnes)
{
    Pack("pics", {"pic_PC", "pic1", "pic2"});
    Pack("gaps", {"pic", "pic0", "pic2"});
    EXPECT_TRUE(IsDataResourcePresent("pics/pic1"));
    EXPECT_FALSE(IsDataResourcePresent("pics/pic0"));
    // With pic_PC packed, the name pics/pic resolves to pics/pic_PC.
    EXPECT_EQ(ResolveLocalizedName("pics/pic"), "pics/pic_PC");
    const struct {
        const char * node;
        std::vector<std::string> pictures;
    } cases[] = {
        {"slides/Packed/SlideScreens/Pictures", {"pics/pic_PC", "pics/pic1", "pics/pic2"}},
        {"slides/Gaps/SlideScreens/Pictures", {"gaps/pic", "gaps/pic0"}},
    };
    for (const auto & entry : cases) {
        const RefCounterPtr<SettingsNode> node = EasySettings(XmlPath(entry.node));
        impl::PureSlideScreenLoader loader(*node);
        EXPECT_EQ(loader.GetPictures(), entry.pictures) << entry.node;
        ScreenRefCounterPtr<Screen> slide;
        // Slide 1 loads in both cases: pics/pic1 in the first and gaps/pic0 in the second.
        EXPECT_TRUE(loader.LoadSlide(*setup.context, 1, slide)) << entry.node;
    }
}

} // namespace
} // namespace zyn
