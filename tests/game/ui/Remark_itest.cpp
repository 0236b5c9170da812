#include "game/ui/Remark.h"

#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "game/flow/GameState.h"
#include "game/locations/LocLayer.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/ui/RemarkUIImpl.h"
#include "game/ui/RemarkWaitedOp.h"

#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/GameStateFixture.h"
#include "support/OutsideTools.h"
#include "support/PaintedLocation.h"
#include "support/RemarkData.h"
#include "support/ScreenSetup.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TarnelCore {
namespace {

using zyn::PointT;

std::string Rgb(const zyn::Color & colour)
{
    return "rgb(" + std::to_string(colour.r) + "," + std::to_string(colour.g) + "," + std::to_string(colour.b) + ")";
}

// Stands in for the in-game interface: the location takes no input while a blocking remark
// is shown.
class InputBlocker : public RemarkEventSink {
public:
    explicit InputBlocker(LocationScreen & screen) : m_Screen(screen) {}
    void OnRemarkShown(Remark &, bool blocking) override { m_Screen.SetInputBlocked(blocking, "remark"); }
    void OnRemarkClosed(Remark &) override { m_Screen.SetInputBlocked(false, "remark"); }

private:
    LocationScreen & m_Screen;
};

class ClickCounter : public LocationEventSink {
public:
    void OnLocationClicked(Location &, bool) override { ++clicks; }
    int clicks = 0;
};

// A level's Remark("hello,face1", true) over a painted location in a real 800 x 600 window
// under OpenGL: the bubble with its face as ImageMagick draws it, the location deaf to the
// player while it stands, and the waited operation done only after a click past a quarter
// second.
class RemarkWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VELMO_REQUIRE_DISPLAY();
        display = std::make_unique<zyn::test::ExclusiveDisplay>();
        game = std::make_unique<zyn::test::GameStateFixture>();
        zyn::test::WritePaintedLocation(game->data, "hall", 1, 1);
        zyn::test::WriteLocationScreenProject(game->data, std::string(), zyn::test::RemarkBubbleXml());
        zyn::test::WriteRemarkResources(game->data, zyn::test::RemarkText("hello", "Hello there"));
        gl = std::make_unique<zyn::test::GLSetup>(PointT<int>(800, 600), false);
        VELMO_REQUIRE_GL(*gl);
        game->Build();
        context = new zyn::GameContext(*gl->renderer);
        manager = new zyn::ScreenManager(*context, nullptr);
        scene = std::make_unique<zyn::test::PaintedLocationScene>(*context, "hall", false,
                                                                  std::vector<int>{LocRenderLayer});
        Location & hall = *scene->location;
        hall.SetEventsEnabled(true);
        hall.Signal(&LocationEventSink::OnBeginLocationLoop, hall);
        scene->screen->SetActive(true);
        hall.AddSink(clicks);
        interfaceScreen = new zyn::test::ProbeScreen(*context, "interface");
        interfaceScreen->SetActive(true);
        remark = new Remark(*game->state, *manager, *interfaceScreen, zyn::ProgressInfo::NoProgress());
        blocker = std::make_unique<InputBlocker>(*scene->screen);
        remark->AddSink(*blocker);
        const bool released[zyn::MouseInput::c_ButtonCount] = {};
        gl->window->GetMouseInput().FireMouseEnter(PointT<int>(0, 0), released);
    }
    void TearDown() override
    {
        if (remark) {
            remark->RemoveSink(*blocker);
            remark = nullptr;
        }
        if (scene) {
            scene->location->RemoveSink(clicks);
        }
        scene.reset();
        if (manager) {
            manager->ReleaseScreens();
        }
    }

    void Frame(float dt)
    {
        zyn::test::AdvanceClocks(*gl->renderer, dt);
        remark->CalcScene(dt);
    }
    void ClickAt(const PointT<int> & point) const
    {
        zyn::MouseInput & mouse = gl->window->GetMouseInput();
        mouse.FireMouseMove(point);
        mouse.FireMouseButtonDown(zyn::e_MouseButton::Left);
        mouse.FireMouseButtonUp(zyn::e_MouseButton::Left);
    }
    // The location and the bubble drawn into the window, as a PNG in the folder.
    void Shoot(const std::string & png)
    {
        RemarkMessageScreen * bubble = static_cast<RemarkUIImpl &>(remark->GetUI()).GetShownBubble();
        ASSERT_NE(bubble, nullptr);
        const zyn::RefCounterPtr<zyn::Image> image = gl->Frame(
            [&] {
                scene->screen->RenderScene();
                bubble->RenderScene();
            },
            zyn::Color(64, 64, 64, 255));
        const std::string raw = folder / "shot.rgba";
        zyn::test::WriteFileBytes(raw, std::string(reinterpret_cast<const char *>(image->GetPixels()),
                                                   image->GetPixelsBufferSize()));
        ASSERT_EQ(zyn::test::RunCommand("convert -size 800x600 -depth 8 rgba:" + raw + " -alpha off " + png), 0);
    }

    std::unique_ptr<zyn::test::ExclusiveDisplay> display;
    std::unique_ptr<zyn::test::GameStateFixture> game;
    std::unique_ptr<zyn::test::GLSetup> gl;
    zyn::RefCounterPtr<zyn::GameContext> context;
    zyn::RefCounterPtr<zyn::ScreenManager> manager;
    std::unique_ptr<zyn::test::PaintedLocationScene> scene;
    zyn::RefCounterPtr<zyn::test::ProbeScreen> interfaceScreen;
    zyn::RefCounterPtr<Remark> remark;
    std::unique_ptr<InputBlocker> blocker;
    ClickCounter clicks;
    zyn::test::TempFolder folder;
};

TEST_F(RemarkWindowTest, ABlockingRemarkShowsItsFaceAndHoldsTheLocationUntilDismissed)
{
    // What the script function does for Remark("hello,face1", true).
    zyn::RefCounterPtr<RemarkWaitedOp> waitedOp;
    ShowRemark(*remark, "hello,face1", waitedOp, true, false, 1);
    ASSERT_TRUE(waitedOp);
    Frame(0.05f);

    const std::string shot = folder / "shot.png";
    Shoot(shot);
    // The location's one layer at half scale; the bubble 400 wide and 60 high in the middle
    // of the window, its face at (10, 10) inside it and "Hello there" in blocks 8 x 20 that
    // advance 10, from (60, 10).
    const zyn::RectT<float> layer = zyn::test::PaintedLayerRect(0);
    const std::string drawing =
        zyn::test::RectangleDrawing(Rgb(zyn::test::PaintedLayerColor(0)), static_cast<int>(layer.left / 2),
                                    static_cast<int>(layer.top / 2), static_cast<int>(layer.GetWidth() / 2),
                                    static_cast<int>(layer.GetHeight() / 2)) +
        zyn::test::BubbleDrawing(200, 270, "Hello there");
    const std::string reference = folder / "reference.png";
    ASSERT_EQ(zyn::test::RunCommand("convert -size 800x600 xc:'rgb(64,64,64)' +antialias" + drawing +
                                    " -depth 8 -type TrueColor " + reference),
              0);
    EXPECT_EQ(zyn::test::RunCommand("compare -metric AE -fuzz 2% " + shot + " " + reference + " null: 2>" +
                                    (folder / "differing")),
              0)
        << "differing pixels: " << zyn::test::ReadFileBytes(folder / "differing") << " (" << shot << ")";

    // The location's layer under the pointer hears nothing while the remark stands, and a
    // click before a quarter second leaves the script waiting.
    EXPECT_TRUE(scene->screen->IsInputBlocked());
    Frame(0.1f);
    ClickAt(PointT<int>(100, 100));
    Frame(0.0f);
    EXPECT_EQ(clicks.clicks, 0);
    EXPECT_FALSE(waitedOp->IsDone());

    Frame(0.15f);
    ClickAt(PointT<int>(100, 100));
    EXPECT_FALSE(waitedOp->IsDone());
    Frame(0.02f);
    EXPECT_TRUE(waitedOp->IsDone());
    EXPECT_FALSE(remark->GetUI().IsShowing());
    EXPECT_FALSE(scene->screen->IsInputBlocked());
    ClickAt(PointT<int>(100, 100));
    EXPECT_EQ(clicks.clicks, 1);
}

} // namespace
} // namespace TarnelCore
