// Hit masks drawn by ImageMagick.
#include "engine/controls/TButton.h"

#include "support/ControlScene.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zyn {
namespace {

// A 60 x 60 button at (100, 100) whose grey mask is black inside a circle of radius 15
// around (30, 30) and white elsewhere: only the circle answers hit tests.
TEST(ControlMaskTest, AnImageMagickCircleMaskHitsOnlyTheCircle)
{
    test::ControlScene scene;
    scene.WriteImage("gfx/round_s", 60, 60, Color::Red());
    const std::string mask = scene.data.Path() + "/GameData/gfx/round_mask.png";
    ASSERT_EQ(test::RunCommand("convert -size 60x60 xc:white +antialias -fill black -draw 'circle 30,30 30,15' "
                               "-type Grayscale -depth 8 -define png:color-type=0 " +
                               test::QuoteForShell(mask)),
              0);
    RefCounterPtr<TButton> button(new TButton(
        *scene.screen,
        scene.Node("<TButton><B><Source>gfx/round</Source><Position>100, 100</Position></B></TButton>", "B")));
    scene.Frame({button.Get()});
    int hits = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            const float distance = std::hypot(x + 0.5f - 30.0f, y + 0.5f - 30.0f);
            const bool hit = button->HitTest(PointT<int>(100 + x, 100 + y));
            hits += hit ? 1 : 0;
            // The rasterised edge may fall either way by a pixel.
            if (distance < 14.0f) {
                ASSERT_TRUE(hit) << x << ", " << y;
            } else if (distance > 16.5f) {
                ASSERT_FALSE(hit) << x << ", " << y;
            }
        }
    }
    // About pi x 15 x 15 pixels.
    EXPECT_NEAR(hits, 707, 60);
    EXPECT_FALSE(button->HitTest(PointT<int>(99, 130)));
}

} // namespace
} // namespace zyn
