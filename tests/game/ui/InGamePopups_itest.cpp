// The tutorial popup and the fade shield in a real window under the OpenGL renderer, checked
// on screenshots read back from the window.
#include "engine/graphics/gl/GLRenderer.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "game/ui/ClickPenaltyPopup.h"
#include "game/ui/FadeAnimator.h"
#include "game/ui/FadeShieldScreen.h"
#include "game/ui/TutorialPopup.h"

#include "support/InGamePopupData.h"
#include "support/PopupWindowTest.h"
#include "support/ScreenSetup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace TarnelCore {
namespace {

using zyn::PointT;
using zyn::RefCounterPtr;

class MovableBinding : public UIBinding {
public:
    explicit MovableBinding(const PointT<float> & point) : point(point) {}
    PointT<float> GetPosition() const override { return point; }
    std::int32_t OnPopupOpened() override { return 0; }
    void OnPopupClosed(std::int32_t) override {}
    PointT<float> point;
};

// The game data of the in-game popups in a real 640 x 480 window, whose world is the window,
// with a screen manager over it. Tests without an X server are skipped.
class InGamePopupsWindowTest : public zyn::test::PopupWindowTest<zyn::test::LocationDataFolder> {
public:
    // The top-left corner of the tutorial's green top in the window's back buffer: the
    // rightmost green pixel of the first row that has one, less the popup's width.
    PointT<int> FindTutorial() const
    {
        RefCounterPtr<zyn::Image> shot;
        GL().ReadScreen(shot);
        for (int y = 0; y < shot->GetHeight(); ++y) {
            for (int x = shot->GetWidth() - 1; x >= 0; --x) {
                const std::uint8_t * p = shot->GetPixels(PointT<int>(x, y));
                if (p[0] == 0 && p[1] == zyn::test::c_TutorialGreen && p[2] == 0) {
                    return PointT<int>(x + 1 - 200, y);
                }
            }
        }
        return PointT<int>(-1, -1);
    }

protected:
    void SetUp() override
    {
        zyn::test::WriteInGamePopupData(data, "<GameParameters><ClickPenalty><PenaltyTime>2</PenaltyTime>"
                                              "</ClickPenalty></GameParameters>");
        PopupWindowTest::SetUp();
    }
};

// Checks every frame of the tutorial's loop against the screenshot of that frame: the popup is
// drawn where its previous frame placed it (a nested loop calculates once before it draws, so
// a frame without a new drawing of the screen below is not compared); while active it takes its target's new point each
// frame (the target moves on every frame), while a penalty popup is over it, it stays.
class FollowCheck : public zyn::ScreenEventSink {
public:
    FollowCheck(InGamePopupsWindowTest & test, zyn::ScreenManager & manager, const zyn::test::ProbeScreen & below,
                TutorialPopup & popup, MovableBinding & target, zyn::Screen & above)
        : m_Test(test), m_Manager(manager), m_Below(below), m_Popup(popup), m_Target(target), m_Above(above)
    {
    }

    void OnScreenCalcScene(zyn::Screen &, float) override
    {
        ++frame;
        EXPECT_TRUE(TutorialPopup::s_Showing);
        const std::size_t drawings = m_Below.drawnOffsets.size();
        if (m_Placed.x >= 0 && drawings != m_Drawings) {
            EXPECT_EQ(m_Test.FindTutorial(), m_Placed) << "frame " << frame;
            ++compared;
        }
        m_Drawings = drawings;
        zyn::RectT<float> rect;
        m_Popup.GetScreenRect(rect);
        const PointT<int> placed(static_cast<int>(rect.left), static_cast<int>(rect.top));
        if (m_Popup.IsActive()) {
            ++activeFrames;
            // Direction (0, -1): the middle of the top edge is on the target.
            EXPECT_EQ(PointT<float>((rect.left + rect.right) / 2, rect.top), m_Target.point) << "frame " << frame;
        } else if (m_Placed.x >= 0) {
            ++coveredFrames;
            EXPECT_EQ(placed, m_Placed) << "frame " << frame;
        }
        m_Placed = placed;
        m_Target.point = m_Target.point + PointT<float>(10, 5);
        Step();
    }

    int frame = 0;
    int activeFrames = 0;
    int coveredFrames = 0;
    int compared = 0;

private:
    void Step()
    {
        if (activeFrames == 5 && !m_Nested) {
            m_Nested = true;
            m_Manager.ShowPopupModal(m_Above, false, 0.0);
            return;
        }
        if (coveredFrames == 5 && m_Above.IsScreenLoopRunning()) {
            m_Above.QuitScreenLoop();
        }
        if (activeFrames == 10) {
            m_Popup.QuitScreenLoop();
        }
    }

    InGamePopupsWindowTest & m_Test;
    zyn::ScreenManager & m_Manager;
    const zyn::test::ProbeScreen & m_Below;
    TutorialPopup & m_Popup;
    MovableBinding & m_Target;
    zyn::Screen & m_Above;
    PointT<int> m_Placed{-1, -1};
    std::size_t m_Drawings = 0;
    bool m_Nested = false;
};

TEST_F(InGamePopupsWindowTest, ATutorialFollowsItsTargetOnlyWhileNothingIsOverIt)
{
    const RefCounterPtr<zyn::test::ProbeScreen> main(
        new zyn::test::ProbeScreen(*context, "main", nullptr, zyn::Color(40, 40, 40, 255)));
    manager->ShowMainScreen(*main, false, 0.0);
    manager->WaitTransitionsEnd();
    const RefCounterPtr<TutorialPopup> templatePopup(
        new TutorialPopup(*context, zyn::ProgressInfo::NoProgress(), zyn::XmlPath("project/Screens/GameUI/TutorialPopup")));
    const RefCounterPtr<TutorialPopup> popup = TutorialPopup::Create(std::string(), PointT<int>(0, -1), *templatePopup, "hello");
    const RefCounterPtr<MovableBinding> target(new MovableBinding(PointT<float>(200, 100)));
    popup->PlaceAt(target.Get(), PointT<float>());
    const RefCounterPtr<ClickPenaltyPopup> above(new ClickPenaltyPopup(*context, zyn::ProgressInfo::NoProgress()));

    FollowCheck check(*this, *manager, *main, *popup, *target, *above);
    popup->GetEvents().AddSink(check);
    manager->ShowPopupModal(*popup, false, 0.0);
    popup->GetEvents().RemoveSink(check);

    EXPECT_EQ(check.activeFrames, 10);
    EXPECT_EQ(check.coveredFrames, 5);
    EXPECT_GE(check.compared, 12);
    EXPECT_FALSE(TutorialPopup::s_Showing);
}

// Twenty frames of 0.05 s at the default second turn the white window opaque black.
TEST_F(InGamePopupsWindowTest, AFadeOutCoversTheWindowInOneSecond)
{
    const RefCounterPtr<zyn::test::ProbeScreen> owner(
        new zyn::test::ProbeScreen(*context, "owner", nullptr, zyn::Color::White()));
    const RefCounterPtr<FadeShieldScreen> shield(new FadeShieldScreen(*owner));
    shield->SetActive(true);
    shield->GetAnimator().StartFadeOut(FadeAnimator::c_Black, false, 0.0f);
    const auto drawFrames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            zyn::test::AdvanceClocks(*GL().renderer, 0.05f);
            shield->CalcScene();
        }
        return GL().Frame([&] {
            owner->RenderScene();
            shield->RenderScene();
        });
    };
    // Half covered: alpha 127 of 255 over white.
    EXPECT_EQ(drawFrames(10)->GetPixelColor(PointT<int>(320, 240)), zyn::Color(128, 128, 128, 255));
    const RefCounterPtr<zyn::Image> covered = drawFrames(10);
    EXPECT_EQ(covered->GetPixelColor(PointT<int>(320, 240)), zyn::Color::Black());
    EXPECT_EQ(covered->GetPixelColor(PointT<int>(0, 479)), zyn::Color::Black());
}

} // namespace
} // namespace TarnelCore
