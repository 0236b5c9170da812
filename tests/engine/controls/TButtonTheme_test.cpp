/*
 * Checks how a button theme is built from a settings node: which hit mask it gets from rectangle
 * keys, grey mask images or defaults, which texture stands for each button state, and how unusable
 * descriptions are refused or warned about. Each test writes its pictures into the scene's game
 * data folder before loading them. The fixture's Load wraps keys in a TButton node whose child B
 * is the button and passes them, with an optional key prefix, to LoadButtonTheme. Other tests call
 * LoadControlMask directly with the frame's width and height. Mask hit tests take points relative
 * to the frame, so points just past each edge are probed too.
 */
#include "engine/controls/TButtonTheme.h"

#include "support/ControlScene.h"
#include "support/LogCapture.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

class TButtonThemeTest : public ::testing::Test {
protected:
    // Only the keys a test needs are written; the prefix selects which pictures and which frame
    // keys are read.
    RefCounterPtr<impl::TButtonTheme> Load(const std::string & keys, const std::string & prefix = std::string())
    {
        return LoadButtonTheme(scene.Node("<TButton><B>" + keys + "</B></TButton>", "B"), prefix, *scene.screen);
    }

    test::ControlScene scene;
};

TEST_F(TButtonThemeTest, RectMaskCornersAreRoundedFromThePosition)
{
    scene.WriteImage("gfx/b_s", 30, 30, Color::Red());
    // The mask position 2.6 comes out as 3, so the 10 x 20 rectangle covers x 3 to 12 and y 0 to
    // 19; the points sit on each side of its edges, e.g. (2, 0) one left of it and (13, 5) one
    // right.
    RefCounterPtr<impl::TButtonTheme> theme =
        Load("<Source>gfx/b</Source><SourceMask>rect:10, 20</SourceMask><MaskPosition>2.6, 0</MaskPosition>");
    ASSERT_NE(theme->GetMask(), nullptr);
    const struct {
        int x, y;
        bool inside;
    } points[] = {{2, 0, false}, {3, 0, true}, {12, 19, true}, {13, 5, false}, {5, 20, false}, {5, -1, false}};
    for (const auto & p : points) {
        EXPECT_EQ(theme->GetMask()->HitTest(p.x, p.y), p.inside) << p.x << ", " << p.y;
    }
}

TEST_F(TButtonThemeTest, GreyMaskImageHitsWhereItIsZero)
{
    scene.WriteImage("gfx/b_s", 40, 40, Color::Red());
    // The mask marks the pixels within distance 10 of (20, 20), and the loop expects exactly those
    // to hit.
    auto inCircle = [](int x, int y) { return (x - 20) * (x - 20) + (y - 20) * (y - 20) <= 100; };
    scene.WriteMask("gfx/b_mask", 40, 40, inCircle);
    RefCounterPtr<impl::TControlMask> mask =
        LoadControlMask(40, 40, scene.Node("<T><B><Source>gfx/b</Source></B></T>", "B"), std::string(), true);
    ASSERT_NE(mask.Get(), nullptr);
    // The loop runs one pixel past every side, so points outside the 40 x 40 frame must miss.
    for (int y = -1; y <= 40; ++y) {
        for (int x = -1; x <= 40; ++x) {
            const bool inside = x >= 0 && y >= 0 && x < 40 && y < 40 && inCircle(x, y);
            ASSERT_EQ(mask->HitTest(x, y), inside) << x << ", " << y;
        }
    }
}

TEST_F(TButtonThemeTest, DefaultMasksDependOnWhetherTheyMustBeExplicit)
{
    SettingsNode & plain = scene.Node("<T><B><Source>gfx/none</Source></B></T>", "B");
    // With nothing describing a mask, true gives no mask at all, while false gives one covering
    // the whole 30 x 10 frame, so (29, 9) hits and (30, 9) misses.
    EXPECT_EQ(LoadControlMask(30, 10, plain, std::string(), true).Get(), nullptr);
    RefCounterPtr<impl::TControlMask> full = LoadControlMask(30, 10, plain, std::string(), false);
    ASSERT_NE(full.Get(), nullptr);
    EXPECT_TRUE(full->HitTest(29, 9));
    EXPECT_FALSE(full->HitTest(30, 9));
    // A position alone makes a rectangle of the frame's size there.
    SettingsNode & moved =
        scene.Node("<T><B><Source>gfx/none</Source><MaskPosition>5, 5</MaskPosition></B></T>", "B");
    RefCounterPtr<impl::TControlMask> shifted = LoadControlMask(30, 10, moved, std::string(), true);
    ASSERT_NE(shifted.Get(), nullptr);
    EXPECT_FALSE(shifted->HitTest(4, 5));
    // The 30 x 10 rectangle moved by (5, 5) spans x 5 to 34 and y 5 to 14.
    EXPECT_TRUE(shifted->HitTest(34, 14));
}

TEST_F(TButtonThemeTest, ASourcelessThemeIsAnInvisibleHitArea)
{
    // With no Source the rect key alone gives the hit area, and the normal texture is only 1 unit
    // wide.
    RefCounterPtr<impl::TButtonTheme> theme = Load("<SourceMask>rect:40, 40</SourceMask>");
    ASSERT_NE(theme->GetMask(), nullptr);
    EXPECT_TRUE(theme->GetMask()->HitTest(39, 39));
    EXPECT_FALSE(theme->GetMask()->HitTest(40, 0));
    EXPECT_EQ(theme->GetNormalTexture().GetUserWidth(), 1);
}

TEST_F(TButtonThemeTest, UnusableDescriptionsFailWithTheReason)
{
    // Frames without a Source is refused, and the message holds the text searched for.
    EXPECT_NE(test::ThrownMessage([&] { Load("<Frames>2</Frames>"); }).find("Source{os}"), std::string::npos);
    // A mask image that is not grey.
    scene.WriteImage("gfx/b_s", 10, 10, Color::Red());
    scene.WriteImage("gfx/b_mask", 10, 10, Color::Red());
    // The refusal names the mask by its whole path, so that a maker finds it among the folders.
    const std::string message = test::ThrownMessage([&] { Load("<Source>gfx/b</Source>"); });
    // The message is checked by a fixed start and a fixed ending, because only the part of the
    // path below the game data folder is known here.
    const std::string ending = "/GameData/gfx/b_mask.png\".";
    // rfind from position 0 can match only at the very start, so this is a prefix check.
    EXPECT_EQ(message.rfind("Unsupported button mask pixel format. \"/", 0), 0u) << message;
    EXPECT_TRUE(message.size() > ending.size() &&
                message.compare(message.size() - ending.size(), ending.size(), ending) == 0) << message;
}

TEST_F(TButtonThemeTest, StateTexturesFallBackAndUseThePrefix)
{
    scene.WriteImage("gfx/b_true_s", 20, 10, Color::Red());
    scene.WriteImage("gfx/b_true_m", 20, 10, Color::Green());
    scene.WriteImage("gfx/b_true_d", 20, 10, Color::Blue());
    // With the "_true" prefix the pictures read are b_true_s, _m and _d; Highlighted, Pressed and
    // Disappearing all share the mouse-over texture here, while Grayed gets one of its own.
    RefCounterPtr<impl::TButtonTheme> theme = Load("<Source>gfx/b</Source>", "_true");
    Texture * normal = &theme->GetNormalTexture();
    Texture * mouseOver = theme->GetStateTexture(e_TButtonState::MouseOver);
    EXPECT_NE(mouseOver, normal);
    EXPECT_EQ(theme->GetStateTexture(e_TButtonState::Normal), normal);
    EXPECT_EQ(theme->GetStateTexture(e_TButtonState::Highlighted), mouseOver);
    EXPECT_EQ(theme->GetStateTexture(e_TButtonState::Pressed), mouseOver);
    EXPECT_EQ(theme->GetStateTexture(e_TButtonState::Disappearing), mouseOver);
    Texture * grayed = theme->GetStateTexture(e_TButtonState::Grayed);
    EXPECT_NE(grayed, normal);
    EXPECT_NE(grayed, mouseOver);
}

// A look's count of frames that its picture is too narrow for is named with the key that gave
// it, and the look is its picture as one frame; a count that fits is cut as asked.
TEST_F(TButtonThemeTest, FramesBeyondALooksWidthAreNamedWithTheirKey)
{
    scene.WriteImage("gfx/b_true_s", 20, 10, Color::Red());
    scene.WriteImage("gfx/b_true_m", 20, 10, Color::Green());
    scene.WriteImage("gfx/b_true_d", 20, 10, Color::Blue());
    test::LogCapture log;
    // 20 pixels cannot hold 30 or 25 frames, so those looks stay one piece and warn; 2 frames of
    // 10 pixels fit, so Grayed is cut in two without a warning. MouseoverFrames has no prefix yet
    // still applies to the mouse-over look.
    RefCounterPtr<impl::TButtonTheme> theme =
        Load("<Source>gfx/b</Source><_trueFrames>30</_trueFrames><MouseoverFrames>25</MouseoverFrames>"
             "<_trueGrayedFrames>2</_trueGrayedFrames>",
             "_true");
    EXPECT_EQ(theme->GetNormalTexture().GetPieceCount(), 1u);
    EXPECT_EQ(theme->GetStateTexture(e_TButtonState::MouseOver)->GetPieceCount(), 1u);
    EXPECT_EQ(theme->GetStateTexture(e_TButtonState::Grayed)->GetPieceCount(), 2u);
    const std::vector<std::string> warnings = log.Texts(e_LogRecord::Warning);
    // Exactly two warnings, in the order of the looks, each naming its key as written, with or
    // without the prefix.
    ASSERT_EQ(warnings.size(), 2u);
    const char * const named[] = {"_trueFrames holds '30', which is not a number of frames that the 20 pixels across "
                                  "gfx/b_true_s hold; the picture is shown as one frame.",
                                  "MouseoverFrames holds '25', which is not a number of frames that the 20 pixels "
                                  "across gfx/b_true_m hold; the picture is shown as one frame."};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NE(warnings[i].find(named[i]), std::string::npos) << warnings[i];
    }
}

} // namespace
} // namespace zyn
