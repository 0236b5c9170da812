/*
 * Tests LocBackground objects built by CreateLocObject from a layer tree that the fixture
 * assembles in memory. The tests cover hit testing by layer type and settings, and visibility
 * driven by the existing and hidden flags. They also cover the drag flag in the saved game state,
 * the cursor shown while dragging, and how EndDrag undoes a drag. Make creates a fresh object for
 * each call and resets its game state after applying any settings. Objects are activated on the
 * fixture's screen before hit or cursor checks and deactivated afterwards.
 */
#include "game/locations/LocBackground.h"

#include "engine/runtime/XmlFactory.h"
#include "engine/screens/GameContext.h"
#include "engine/runtime/XmlNode.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObjectFactory.h"

#include "support/CursorLog.h"
#include "support/LocationData.h"
#include "support/PngBytes.h"
#include "support/ScreenSetup.h"
#include "support/TestLocObjects.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;

// A room whose layers of every background type show the same opaque 20 x 10 picture at
// (50, 30); the screen runs on a recording renderer.
class LocBackgroundTest : public ::testing::Test {
protected:
    // The screen is built in the initializer list from data and setup, which works only because
    // those members are declared, and so constructed, before screen.
    LocBackgroundTest() : screen(new zyn::test::TestLocationScreen(data, *setup.context))
    {
        // 20 * 10 pixels at four bytes each, every byte 255.
        const std::vector<std::uint8_t> png = zyn::test::EncodePng(20, 10, 6, std::vector<std::uint8_t>(20 * 10 * 4, 255));
        // The file is stored with a ".png" suffix, while the layers below name the source as
        // "gfx/lid" without one.
        data.Write("gfx/lid.png", std::string(png.begin(), png.end()));
        zyn::test::XmlElementText level = LayerXml("Folder", "Level");
        for (const char * type : {"Background", "ClickSite", "Mask", "TransparentMask"}) {
            // PositionText(50, 70, 30, 40) spans x 50..70 and y 30..40, which matches the 20 x 10
            // picture. So the tests' point (55, 35) falls inside it, and (75, 35) lies to its
            // right.
            level.Add(LayerXml(type, type).Key("Source", "gfx/lid").Key("Position", PositionText(50, 70, 30, 40)));
        }
        // Each layer is named after its type, which lets Make find it at "Level/" plus the type.
        root = new LocLayer(*zyn::test::ParseXml(LayerXml("Folder", "room").Add(level).Text()), nullptr);
    }

    RefCounterPtr<LocBackground> Make(const std::string & type, const std::string & settings = std::string())
    {
        // The dynamic_cast gives null if the layer did not produce a LocBackground; callers check
        // this with ASSERT_TRUE.
        const RefCounterPtr<LocObject> object = CreateLocObject(*root->FindChild("Level/" + type), nullptr);
        RefCounterPtr<LocBackground> background(dynamic_cast<LocBackground *>(object.Get()));
        if (!settings.empty()) {
            // Settings are read before the Reset below, so the reset state starts from them. This
            // is how InitiallyExisting false leaves a new background hidden.
            background->GetSettings().Read(*zyn::test::ParseXml("<Object>" + settings + "</Object>"));
        }
        background->GetGameState().Reset();
        return background;
    }

    // Saves a game state under a fresh "State" root and returns the text, so that two states can
    // be compared as strings.
    static std::string Saved(const LocObjectGameState & state)
    {
        RefCounterPtr<zyn::XmlNode> node;
        zyn::XmlFactory::CreateNewRoot("State", node);
        state.Save(*node);
        return zyn::test::SaveXml(*node);
    }

    zyn::test::LocationDataFolder data;
    zyn::test::ScreenSetup setup;
    RefCounterPtr<zyn::test::TestLocationScreen> screen;
    RefCounterPtr<LocLayer> root;
};

TEST_F(LocBackgroundTest, ClickSitesFollowTheLayerTypeAndTheSettings)
{
    struct Case {
        const char * type;
        const char * settings;
        bool clickSite;
        bool hit;
    };
    // A Mask layer draws nothing but is hit through its own picture; a TransparentMask has
    // neither sprites nor a mask picture of its own.
    const std::vector<Case> cases = {
        {"Background", "", false, false},
        {"ClickSite", "", true, true},
        {"Mask", "", true, true},
        {"TransparentMask", "", false, false},
        {"ClickSite", "<ClickSite>false</ClickSite>", false, false},
        {"Background", "<ClickSite>true</ClickSite>", true, true},
    };
    for (const Case & c : cases) {
        const RefCounterPtr<LocBackground> background = Make(c.type, c.settings);
        const std::string label = std::string(c.type) + " " + c.settings;
        ASSERT_TRUE(background) << label;
        EXPECT_EQ(background->GetObjectType(), LocObjectBackground);
        EXPECT_EQ(background->GetDesign().GetTypeName(), "background");
        EXPECT_EQ(background->GetImage().HasHitMask(), c.clickSite) << label;
        EXPECT_EQ(background->GetSettings().IsClickSite(), c.clickSite) << label;
        background->Activate(*screen);
        // (55, 35) is inside the picture, so this hits only when the case expects a click site;
        // (75, 35) never hits.
        EXPECT_EQ(background->HitTest(zyn::PointT<float>(55, 35), HitTestClick), c.hit) << label;
        EXPECT_FALSE(background->HitTest(zyn::PointT<float>(75, 35), HitTestClick)) << label;
        background->Deactivate();
    }
}

TEST_F(LocBackgroundTest, HitsNeedAVisibleExistingClickSite)
{
    const RefCounterPtr<LocBackground> site = Make("ClickSite");
    site->Activate(*screen);
    const zyn::PointT<float> inside(55, 35);
    EXPECT_TRUE(site->HitTest(inside, HitTestHover));
    // Term1 alpha 0 stops the hit even though the object is still existing and not hidden.
    site->GetImage().SetAlpha(0.0f, zyn::e_ValueTerm::Term1);
    EXPECT_FALSE(site->HitTest(inside, HitTestHover));
    // The alpha is raised from zero again before the hidden and existing checks, so each of those
    // checks is not simply failing on alpha.
    site->GetImage().SetAlpha(0.5f, zyn::e_ValueTerm::Term1);
    site->SetHidden(true);
    EXPECT_FALSE(site->HitTest(inside, HitTestHover));
    site->SetHidden(false);
    site->SetExisting(false);
    EXPECT_FALSE(site->HitTest(inside, HitTestHover));
    site->Deactivate();
}

TEST_F(LocBackgroundTest, ShownWhileExistingAndNotHidden)
{
    const RefCounterPtr<LocBackground> wall = Make("Background");
    wall->Activate(*screen);
    EXPECT_TRUE(wall->GetImage().IsVisible());
    const int updates = screen->mouseOverUpdates;
    // Changing existence asks the screen for one mouse-over update, which is counted here.
    wall->SetExisting(false);
    EXPECT_EQ(screen->mouseOverUpdates, updates + 1);
    wall->SetHidden(true);
    // Making it existing again does not override the hidden flag.
    wall->SetExisting(true);
    EXPECT_FALSE(wall->GetImage().IsVisible()) << "a hidden background stays hidden";
    wall->SetHidden(false);
    EXPECT_TRUE(wall->GetImage().IsVisible());
    // A background that settings leave out at first shows nothing until made existing.
    const RefCounterPtr<LocBackground> late = Make("Background", "<InitiallyExisting>false</InitiallyExisting>");
    // Not activated: visibility is read straight after Make's Reset.
    EXPECT_FALSE(late->GetImage().IsVisible());
    wall->Deactivate();
}

TEST_F(LocBackgroundTest, DragEnabledIsSavedOnlyWhenTrue)
{
    const RefCounterPtr<LocBackground> crate = Make("Background");
    EXPECT_FALSE(crate->IsDragEnabled());
    // A false drag flag is not saved at all, so a Background's saved state matches a ClickSite's.
    EXPECT_EQ(Saved(*crate), Saved(*Make("ClickSite")));
    EXPECT_EQ(Saved(*crate).find("DragEnabled"), std::string::npos);

    crate->SetDragEnabled(true);
    const std::string saved = Saved(*crate);
    EXPECT_NE(saved.find("<DragEnabled>true</DragEnabled>"), std::string::npos) << saved;
    const RefCounterPtr<LocBackground> loaded = Make("Background");
    loaded->GetGameState().Load(*zyn::test::ParseXml(saved));
    EXPECT_TRUE(loaded->IsDragEnabled());
    // Loading a state that lacks the key sets the flag back to false instead of keeping the
    // earlier true.
    loaded->GetGameState().Load(*zyn::test::ParseXml("<State/>"));
    EXPECT_FALSE(loaded->IsDragEnabled());

    crate->GetGameState().Reset();
    EXPECT_FALSE(crate->IsDragEnabled());
}

TEST_F(LocBackgroundTest, TheHandCursorStaysWhileDragged)
{
    zyn::test::CursorLog cursors;
    zyn::CursorManager & manager = setup.context->GetCursorManager();
    // The second call at the end reverses this one, so later tests do not see the log.
    manager.SetCursorManagerImpl(nullptr, &cursors);
    const RefCounterPtr<LocBackground> crate = Make("Background");
    crate->Activate(*screen);
    LocLayer & layer = crate->GetDesign().GetLayer();
    // A 0.02 s calc without dragging sets no cursor. With dragging on, the same calc sets "hnd"
    // exactly once.
    crate->OnLayerCalc(layer, 0.02f);
    EXPECT_TRUE(cursors.names.empty());
    crate->SetDragging(true);
    crate->OnLayerCalc(layer, 0.02f);
    EXPECT_EQ(cursors.names, (std::vector<std::string>{"hnd"}));
    crate->Deactivate();
    manager.SetCursorManagerImpl(&cursors, nullptr);
}

TEST_F(LocBackgroundTest, EndDragPutsTheBackgroundBack)
{
    const RefCounterPtr<LocBackground> crate = Make("Background");
    LocLayer & layer = crate->GetDesign().GetLayer();
    crate->SetDragStartPoint(zyn::PointT<float>(55, 35));
    crate->SetDragging(true);
    layer.GetLayerEvents().AddSink(*crate);
    crate->GetImage().Placement().SetTranslation(30, 40, zyn::e_ValueTerm::Term0);
    crate->GetImage().SetRenderLayer(LocRenderUITop);
    // The picture's rect (50, 30, 70, 40) shifted by the translation (30, 40) gives (80, 70, 100,
    // 80).
    EXPECT_EQ(crate->GetDragRect(), zyn::RectT<float>(80, 70, 100, 80));

    // EndDrag clears dragging, zeroes the translation and restores the normal render layer. The
    // rect is back at (50, 30, 70, 40), and the start point is kept.
    crate->EndDrag();
    EXPECT_FALSE(crate->IsDragging());
    EXPECT_EQ(crate->GetImage().Placement().GetTranslation(), zyn::PointT<float>());
    EXPECT_EQ(crate->GetImage().GetRenderLayer(), LocRenderLayer);
    EXPECT_EQ(crate->GetDragRect(), zyn::RectT<float>(50, 30, 70, 40));
    EXPECT_EQ(crate->GetDragStartPoint(), zyn::PointT<float>(55, 35));
}

} // namespace
} // namespace TarnelCore
