/*
 * Tests two render-to-texture helpers. The first checks how a Minificator picks its halving
 * levels, how it renders them step by step and which result sizes it refuses. The second checks
 * that a SnapShoter renders one tile no larger than the window, and that after a failed read-back
 * it puts back the renderer's target and projection.
 */
#include "engine/graphics/renderer/RenderTarget.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/renderer/SnapShoter.h"
#include "engine/graphics/sprites/Minificator.h"

#include "support/RecordingFixture.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace zyn {
namespace {

// Records each size it is asked to render at, so the test can see which levels are drawn from the
// picture itself.
class RecordedPicture : public MinificatedImage {
public:
    explicit RecordedPicture(Renderer & renderer) : m_Renderer(renderer) {}
    Renderer & GetRenderer() override { return m_Renderer; }
    void Render(const PointT<int> & size) override { m_Sizes.push_back(size); }

    std::vector<PointT<int>> m_Sizes;

private:
    Renderer & m_Renderer;
};

// A 1000 x 800 source and a 100 x 100 result give levels 100, 200 and 400. The next doubling, 800,
// is not below the source's 800 height, so it is not made.
TEST(MinificatorTest, LevelsHalveFromBelowTheSourceDownToTheResult)
{
    test::RecordingSetup setup(PointT<int>(2048, 2048));
    RefCounterPtr<RecordedPicture> picture(new RecordedPicture(*setup.renderer));
    RefCounterPtr<Minificator> minificator(
        new Minificator(*picture, PointT<int>(1000, 800), PointT<int>(100, 100), -1));
    EXPECT_EQ(minificator->GetLevelSizes(),
              (std::vector<PointT<int>>{{100, 100}, {200, 200}, {400, 400}}));
    EXPECT_TRUE(minificator->IsRenderNeeded());
    int steps = 0;
    // Each RenderStep handles one level, so three levels take three steps. The picture is drawn
    // only once, at the largest level of 400.
    while (minificator->IsRenderNeeded()) {
        ASSERT_TRUE(minificator->RenderStep());
        ++steps;
    }
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(picture->m_Sizes, std::vector<PointT<int>>{PointT<int>(400, 400)});
    EXPECT_EQ(minificator->GetResult().GetWidth(), 100);
    // Update marks the levels stale, so rendering is needed again.
    minificator->Update();
    EXPECT_TRUE(minificator->IsRenderNeeded());

    // A level limit of 2 keeps the two smallest levels. The -1 used above sets no limit.
    const Minificator limited(*picture, PointT<int>(1000, 800), PointT<int>(100, 100), 2);
    EXPECT_EQ(limited.GetLevelSizes(), (std::vector<PointT<int>>{{100, 100}, {200, 200}}));
}

TEST(MinificatorTest, ResultsThatCannotBeMadeAreRefused)
{
    // The 640 x 480 render target bounds the sizes that can be made.
    test::RecordingSetup setup(PointT<int>(640, 480));
    RefCounterPtr<RecordedPicture> picture(new RecordedPicture(*setup.renderer));
    EXPECT_EQ(test::ThrownMessage([&] { Minificator m(*picture, PointT<int>(100, 100), PointT<int>(100, 50), -1); }),
              "Minification result is too large, bigger than the available render target texture (100, 50.");
    // A result 800 wide cannot fit the 640-wide target, whatever the source size.
    EXPECT_EQ(test::ThrownMessage([&] { Minificator m(*picture, PointT<int>(5000, 5000), PointT<int>(800, 100), -1); }),
              "Minification result is too large, bigger than the available render target texture (800, 100.");
    // A zero dimension gets its own message, not the size message.
    EXPECT_EQ(test::ThrownMessage([&] { Minificator m(*picture, PointT<int>(100, 100), PointT<int>(0, 10), -1); }),
              "Minification result size must be positive (0, 10).");
}

// Each RenderSnapShot counts the call and notes the render target size and the world rectangle the
// renderer maps at that moment.
class Scene : public SnapShotObject {
public:
    Scene(Renderer & renderer, const RectT<float> & world) : m_Renderer(renderer), m_View(world) {}
    const WorldView & GetSnapShotView() override { return m_View; }
    void RenderSnapShot() override
    {
        ++m_Renders;
        m_TargetSize = m_Renderer.GetRenderTarget()->GetSize();
        // Only the world rectangle is wanted; the second output is passed as null.
        m_Renderer.GetMapRects(&m_World, nullptr);
    }

    Renderer & m_Renderer;
    WorldView m_View;
    int m_Renders = 0;
    PointT<int> m_TargetSize;
    RectT<float> m_World;
};

TEST(SnapShoterTest, AnUnreadableTileFailsAndRestoresTheRenderer)
{
    test::RecordingSetup setup;
    RenderTarget * target = setup.renderer->GetRenderTarget();
    WorldProjection * projection = &setup.renderer->GetWorldProjection();
    Scene scene(*setup.renderer, RectT<float>(0, 0, 600, 300));
    SnapShoter shoter(*setup.renderer);
    // Recording textures cannot be read back.
    EXPECT_EQ(test::ThrownMessage([&] { shoter.CreateImage(scene); }), "Failed to create snapshot.");
    // The first tile fails, so only one tile is rendered before the exception.
    EXPECT_EQ(scene.m_Renders, 1);
    // Even though CreateImage throws, the renderer gets back the same target and projection
    // objects it had before.
    EXPECT_EQ(setup.renderer->GetRenderTarget(), target);
    EXPECT_EQ(&setup.renderer->GetWorldProjection(), projection);
    // The first tile shows the first 512 columns of the world, one pixel a unit.
    EXPECT_EQ(scene.m_TargetSize, PointT<int>(512, 300));
    EXPECT_EQ(scene.m_World, RectT<float>(0, 0, 512, 300));
}

// The window is 300 x 200, so the tile of the 600 x 300 world starting at (100, 50) covers (100,
// 50) to (400, 250), one pixel a unit.
TEST(SnapShoterTest, TilesAreNeverLargerThanTheWindow)
{
    test::RecordingSetup setup(PointT<int>(300, 200));
    Scene scene(*setup.renderer, RectT<float>(100, 50, 700, 350));
    EXPECT_EQ(test::ThrownMessage([&] { SnapShoter(*setup.renderer).CreateImage(scene); }), "Failed to create snapshot.");
    EXPECT_EQ(scene.m_TargetSize, PointT<int>(300, 200));
    EXPECT_EQ(scene.m_World, RectT<float>(100, 50, 400, 250));
}

} // namespace
} // namespace zyn
