// The trophy room and the icon popup in a real 640 x 480 window under the OpenGL renderer,
// with input injected into the window and screenshots compared with pictures that
// ImageMagick draws.
#include "game/ui/TrophyIconPopup.h"
#include "game/ui/TrophyRoomScreen.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/sound/GameSound.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/InGamePopupData.h"
#include "support/OutsideTools.h"
#include "support/ScreenPictures.h"
#include "support/ScreenSetup.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"
#include "support/TrophyScreenData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::PointT;
using zyn::RefCounterPtr;

// Sixteen frames a second: a page of half a second slides in eight of them.
constexpr float c_Frame = 0.0625f;

// Colour components from 0 to 255, as ImageMagick's rgb() takes them.
struct Rgb {
    int r, g, b;
};
constexpr Rgb c_Background{64, 64, 64};
constexpr Rgb c_Collected{230, 180, 0};
constexpr Rgb c_NotCollected{110, 110, 110};
constexpr Rgb c_White{255, 255, 255};

// The colour over the room's background at that opacity.
std::string Over(const Rgb & colour, float alpha)
{
    // Blends a component over the background and rounds half up: 230 over 64 at 0.5 gives 64 + 83
    // + 0.5 = 147.5, cut to 147.
    const auto mix = [alpha](int top, int below) {
        return std::to_string(static_cast<int>(static_cast<float>(below) + (static_cast<float>(top - below)) * alpha + 0.5f));
    };
    return "rgb(" + mix(colour.r, c_Background.r) + "," + mix(colour.g, c_Background.g) + "," +
           mix(colour.b, c_Background.b) + ")";
}

// ImageMagick's filled rectangle, both corners included, cut to the clip rectangle.
std::string Rectangle(const std::string & colour, int left, int top, int width, int height,
                      const zyn::RectT<int> & clip = zyn::RectT<int>(0, 0, 640, 480))
{
    // The rectangle is cut to the clip; its right and bottom are exclusive here and made inclusive
    // below by subtracting 1. An icon at x 70 with width 40 and a clip from 80 draws columns 80 to
    // 109.
    const int l = std::max(left, clip.left);
    const int t = std::max(top, clip.top);
    const int r = std::min(left + width, clip.right);
    const int b = std::min(top + height, clip.bottom);
    // Fully clipped shapes add nothing to the command.
    if (l >= r || t >= b) {
        return std::string();
    }
    return " -fill '" + colour + "' -draw 'rectangle " + std::to_string(l) + "," + std::to_string(t) + " " +
           std::to_string(r - 1) + "," + std::to_string(b - 1) + "'";
}

class TrophyScreensWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VELMO_REQUIRE_DISPLAY();
        display = std::make_unique<zyn::test::ExclusiveDisplay>();
    }
    void TearDown() override
    {
        // The recorder goes first, since it was made over the context's sound engine; then the
        // room and the manager's screens are released.
        recorder.reset();
        room = nullptr;
        if (manager) {
            manager->ReleaseScreens();
        }
    }
    // The data, the window and a context over it, the list with T0, T5 and T9 collected.
    bool Build(const zyn::test::TrophyScreenOptions & options = zyn::test::TrophyScreenOptions())
    {
        // A sound catalogue with "choose_menu" lets the recorder hear the click cue.
        zyn::test::WriteTrophyScreenData(data, options);
        zyn::test::WriteSoundCatalogue(data, {"choose_menu"});
        gl = std::make_unique<zyn::test::GLSetup>(PointT<int>(640, 480), false);
        // Without a ready GL the test stops at its ASSERT and prints gl->GetError().
        if (!gl->IsReady()) {
            return false;
        }
        context = new zyn::GameContext(*gl->renderer);
        context->RestartGameLoop();
        manager = new zyn::ScreenManager(*context, nullptr);
        trophies = new TrophyList;
        // Trophies 0, 5 and 9 are collected before any room is opened.
        for (const int collected : {0, 5, 9}) {
            trophies->CollectTrophy(zyn::test::TrophyId(collected));
        }
        recorder = std::make_unique<zyn::test::CueRecorder>(context->GetSound().CadiEngine());
        return true;
    }
    void OpenRoom()
    {
        // The room is built over the fixture's list, so later CollectTrophy calls reach an open
        // room.
        room = new TrophyRoomScreen(*context, zyn::ProgressInfo::NoProgress(), *trophies);
        room->SetActive(true);
        room->InitScreenLoop(false);
    }
    void Frame() const
    {
        zyn::test::AdvanceClocks(*gl->renderer, c_Frame);
        room->CalcScene();
    }
    template <class T>
    RefCounterPtr<T> Object(const std::string & name) const
    {
        RefCounterPtr<T> object;
        room->GetObjects().GetTypedObject(name, object);
        return object;
    }
    // Lets tests click at world positions read from the objects.
    PointT<int> WindowPoint(const PointT<float> & world) const { return room->GetCoordConv().WorldToWindow(world); }
    void Drag(const std::vector<PointT<int>> & path) const
    {
        zyn::MouseInput & mouse = gl->window->GetMouseInput();
        const bool released[zyn::MouseInput::c_ButtonCount] = {};
        // Entering with no button held, then moving to the first point before the press, makes the
        // press land there; the moves follow with no clock advance between them.
        mouse.FireMouseEnter(path.front(), released);
        mouse.FireMouseMove(path.front());
        mouse.FireMouseButtonDown(zyn::e_MouseButton::Left);
        for (std::size_t i = 1; i < path.size(); ++i) {
            mouse.FireMouseMove(path[i]);
        }
        mouse.FireMouseButtonUp(zyn::e_MouseButton::Left);
    }
    // The band of the window where the trophies stand, as a PNG.
    std::string CropTrophyBand(const std::string & shot) const
    {
        // Keeps rows 90 to 299, the band that "Window" covers; +repage drops the crop offset from
        // the PNG.
        const std::string band = folder / "band.png";
        EXPECT_EQ(zyn::test::RunCommand("convert " + shot + " -crop 640x210+0+90 +repage " + band), 0);
        return band;
    }

    zyn::test::GameDataFolder data;
    std::unique_ptr<zyn::test::ExclusiveDisplay> display;
    std::unique_ptr<zyn::test::GLSetup> gl;
    RefCounterPtr<zyn::GameContext> context;
    RefCounterPtr<zyn::ScreenManager> manager;
    RefCounterPtr<TrophyList> trophies;
    RefCounterPtr<TrophyRoomScreen> room;
    std::unique_ptr<zyn::test::CueRecorder> recorder;
    zyn::test::TempFolder folder;
};

// 20 trophies at 4 x 2 make three pages; trophy 9 stands in the fifth column (the first of
// page 1), second row; the dots spread round "Dot" and push the arrows apart.
TEST_F(TrophyScreensWindowTest, TheRoomFillsItsPagesColumnByColumn)
{
    ASSERT_TRUE(Build()) << gl->GetError();
    OpenRoom();
    EXPECT_EQ(room->GetPageCount(), 3);
    EXPECT_EQ(Object<zyn::TText>("Numbers")->GetText().GetText(), "3 / 20");
    EXPECT_EQ(TrophyRoomScreen::FormatTrophyCount(*trophies), "3 / 20");

    // Filled column by column, trophy 9 stands in column 4, row 1; at slide 0 column 4 lies one
    // page width of 240 right of x 100, at 340, and row 1 is 100 below y 100.
    const TrophyRoomScreen::TrophyPlace & nine = room->GetPlaces().at(9);
    ASSERT_TRUE(nine.collected);
    EXPECT_EQ(nine.collected->GetSpriteName(), "T9_a");
    EXPECT_EQ(nine.collected->GetSource(), "gfx/trophies_a");
    const zyn::RectT<float> icon = nine.collected->GetSprite()->GetPlacementRect(true);
    EXPECT_EQ(icon, zyn::RectT<float>(340, 200, 380, 240));
    // The caption starts 2 below the icon's bottom of 240, the description 24 below the caption.
    EXPECT_EQ(nine.caption->GetGraphic()->GetPlacementRect(true).top, 242.0f);
    EXPECT_EQ(nine.description->GetGraphic()->GetPlacementRect(true).top, 266.0f);
    EXPECT_EQ(nine.caption->GetText().GetText(), "A");
    EXPECT_EQ(nine.description->GetText().GetText(), "B");

    const TrophyRoomScreen::TrophyPlace & eight = room->GetPlaces().at(8);
    ASSERT_TRUE(eight.notCollected);
    EXPECT_EQ(eight.notCollected->GetSpriteName(), "T8_d");
    EXPECT_EQ(eight.notCollected->GetSource(), "gfx/trophies_d");
    // 0.5 of 255 shows as 127.
    EXPECT_EQ(eight.caption->GetText().GetColor().a, 127) << "NotCollectedAlpha 0.5";
    EXPECT_EQ(eight.notCollected->GetSprite()->GetAlpha(zyn::e_ValueTerm::Term0), 0.0f) << "beside the page";

    std::vector<float> dots;
    for (const RefCounterPtr<zyn::TImage> & dot : room->GetPageDots()) {
        dots.push_back(dot->GetSprite()->GetPlacementRect(true).left);
    }
    EXPECT_EQ(dots, (std::vector<float>{270, 300, 330}));
    EXPECT_EQ(Object<zyn::TButton>("Left")->GetGraphic()->GetPlacementRect(true).left, 170.0f);
    EXPECT_EQ(Object<zyn::TButton>("Right")->GetGraphic()->GetPlacementRect(true).left, 430.0f);
    // The left arrow is grayed on the first page only, the right one on the last.
    EXPECT_TRUE(Object<zyn::TButton>("Left")->IsGrayed());
    EXPECT_FALSE(Object<zyn::TButton>("Right")->IsGrayed());
}

// A click on the dot of page 2 slides there from page 0 in the time of one page.
TEST_F(TrophyScreensWindowTest, ClickingAPageDotSlidesThereInOnePageTime)
{
    ASSERT_TRUE(Build()) << gl->GetError();
    OpenRoom();
    const zyn::RectT<float> dot = room->GetPageDots().at(2)->GetSprite()->GetPlacementRect(true);
    // Eight world units in from the dot's corner, inside its sprite.
    const PointT<int> point = WindowPoint(PointT<float>(dot.left + 8, dot.top + 8));
    zyn::MouseInput & mouse = gl->window->GetMouseInput();
    const bool released[zyn::MouseInput::c_ButtonCount] = {};
    mouse.FireMouseEnter(point, released);
    mouse.FireMouseMove(point);
    mouse.FireMouseButtonDown(zyn::e_MouseButton::Left);
    mouse.FireMouseButtonUp(zyn::e_MouseButton::Left);
    recorder->Poll();
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"choose_menu"}));
    // The page and the active dot change at once; only the slide takes time.
    EXPECT_EQ(room->GetPage(), 2);
    EXPECT_EQ(Object<zyn::TImage>("ActiveDot")->GetSprite()->GetPlacementRect(true).left, dot.left);
    EXPECT_TRUE(Object<zyn::TButton>("Right")->IsGrayed());

    // Eight frames make the half second of one page, yet the slide covers two pages; after seven
    // it is not there.
    for (int frame = 0; frame < 7; ++frame) {
        Frame();
    }
    EXPECT_LT(room->GetSlidePosition(), 2.0f);
    Frame();
    // 0.0625 adds exactly in binary, so the exact comparison holds.
    EXPECT_EQ(room->GetSlidePosition(), 2.0f);
    // Trophy 16 opens page 2 in the first place.
    EXPECT_EQ(room->GetPlaces().at(16).Icon().GetSprite()->GetPlacementRect(true).left, 100.0f);
    EXPECT_EQ(room->GetPlaces().at(16).Icon().GetSprite()->GetAlpha(zyn::e_ValueTerm::Term0), 1.0f);
}

// A quick drag to the left turns one page; a release on an arrow works the arrow alone.
TEST_F(TrophyScreensWindowTest, ASwipeOrAnArrowTurnsOnePage)
{
    ASSERT_TRUE(Build()) << gl->GetError();
    OpenRoom();
    // Quick moves from 500 to 340, leftwards, turn one page forward; the way back turns one page
    // back.
    Drag({PointT<int>(500, 250), PointT<int>(420, 250), PointT<int>(340, 250)});
    EXPECT_EQ(room->GetPage(), 1);
    Drag({PointT<int>(340, 250), PointT<int>(420, 250), PointT<int>(500, 250)});
    EXPECT_EQ(room->GetPage(), 0);

    room->OnButtonClick(*Object<zyn::TButton>("Right"));
    EXPECT_EQ(room->GetPage(), 1);
    room->OnButtonClick(*Object<zyn::TButton>("Close"));
    EXPECT_FALSE(room->IsScreenLoopRunning());
    EXPECT_EQ(room->GetModalResult().GetName(), "Close");
}

// Collecting a trophy while the room is open shows its "_a" sprite and its full texts; a
// recreated room starts on the first page and still follows the list.
TEST_F(TrophyScreensWindowTest, TheRoomFollowsTheCollectedTrophies)
{
    ASSERT_TRUE(Build()) << gl->GetError();
    OpenRoom();
    ASSERT_TRUE(room->GetPlaces().at(1).notCollected);
    trophies->CollectTrophy("T1");
    const TrophyRoomScreen::TrophyPlace & one = room->GetPlaces().at(1);
    ASSERT_TRUE(one.collected);
    // Collecting swaps the not collected image for the collected one in the same place.
    EXPECT_FALSE(one.notCollected);
    EXPECT_EQ(one.collected->GetSpriteName(), "T1_a");
    EXPECT_EQ(one.caption->GetText().GetColor().a, 255);
    EXPECT_EQ(one.description->GetText().GetColor().a, 255);
    EXPECT_EQ(Object<zyn::TText>("Numbers")->GetText().GetText(), "4 / 20");

    room->ChangePage(1);
    const zyn::ScreenRefCounterPtr<TrophyRoomScreen> holder(room.Get());
    // After Recreate the ScreenRefCounterPtr and the plain pointer differ; the holder's screen,
    // back on page 0, is the one the test keeps.
    room->Recreate(zyn::ProgressInfo::NoProgress());
    ASSERT_NE(holder.Get(), room.Get());
    EXPECT_EQ(holder->GetPage(), 0);
    room = holder.Get();
    trophies->CollectTrophy("T2");
    EXPECT_TRUE(room->GetPlaces().at(2).collected);
}

// One frame into the slide to page 1 (an eighth of a page), the columns beside the page stand
// half faded, the trophies are cut at "Window" (80, 90, 330, 300) and only there drawn.
TEST_F(TrophyScreensWindowTest, MidSlideTheTrophiesAreCutAtTheWindow)
{
    ASSERT_TRUE(Build()) << gl->GetError();
    OpenRoom();
    room->ChangePage(1);
    // One frame of 0.0625 against a page time of 0.5 gives a slide of 0.125.
    zyn::test::AdvanceClocks(*gl->renderer, c_Frame);
    const std::string shot = folder / "shot.png";
    zyn::test::SaveScreenshot(*gl, *room, 640, 480, shot);
    ASSERT_EQ(room->GetSlidePosition(), 0.125f);

    // The rectangle that clips the trophies; every shape below is cut to it.
    const zyn::RectT<int> window(80, 90, 330, 300);
    std::string drawing;
    for (int trophy = 0; trophy < 20; ++trophy) {
        const int column = trophy / 2;
        const int row = trophy % 2;
        // An eighth of a page, 30 pixels, moves every column left: 100 + 60c - 30.
        const int x = 70 + 60 * column;
        // Column 0 leaving and column 4 entering are half faded, columns 1 to 3 full, later ones
        // hidden.
        const float fade = column == 0 || column == 4 ? 0.5f : (column < 4 ? 1.0f : 0.0f);
        if (fade == 0.0f) {
            continue;
        }
        const bool collected = trophy == 0 || trophy == 5 || trophy == 9;
        drawing += Rectangle(Over(collected ? c_Collected : c_NotCollected, fade), x, 100 + 100 * row, 40, 40, window);
        // Texts of a trophy not collected carry the 127 of 255 on top of the fade.
        const float textAlpha = fade * (collected ? 1.0f : 127.0f / 255.0f);
        drawing += Rectangle(Over(c_White, textAlpha), x, 142 + 100 * row, 8, 20, window);
        drawing += Rectangle(Over(c_White, textAlpha), x, 166 + 100 * row, 8, 20, window);
    }
    const std::string reference = folder / "reference.png";
    // +antialias turns ImageMagick's antialiasing off so edges are hard; depth 8 TrueColor matches
    // the screenshot's format.
    ASSERT_EQ(zyn::test::RunCommand("convert -size 640x480 xc:'" + std::string(zyn::test::c_RoomBackground) +
                                    "' +antialias" + drawing + " -depth 8 -type TrueColor " + reference),
              0);
    EXPECT_EQ(zyn::test::CountDifferentPixels(CropTrophyBand(shot), CropTrophyBand(reference)), 0)
        << "screenshot " << shot << ", reference " << reference;
}

// Counts, steps and times of 0 or less take their defaults: one trophy a page, 100 apart,
// half a second a page.
TEST_F(TrophyScreensWindowTest, LayoutValuesOfZeroOrLessTakeTheirDefaults)
{
    zyn::test::TrophyScreenOptions options;
    options.roomProperties =
        "<ColumnsCount>0</ColumnsCount><RowsCount>-2</RowsCount><XStep>0</XStep><PageSlideTime>0</PageSlideTime>";
    ASSERT_TRUE(Build(options)) << gl->GetError();
    OpenRoom();
    const TrophyRoomScreen::Layout & layout = room->GetLayout();
    EXPECT_EQ(layout.columns, 1);
    EXPECT_EQ(layout.rows, 1);
    EXPECT_EQ(layout.xStep, 100.0f);
    EXPECT_EQ(layout.pageSlideTime, 0.5f);
    // One trophy a page makes 20 pages.
    EXPECT_EQ(room->GetPageCount(), 20);
    // Trophy 3 stands three pages right: 100 + 3 x 100 = 400.
    EXPECT_EQ(room->GetPlaces().at(3).Icon().GetSprite()->GetPlacementRect(true).left, 400.0f);
    room->ChangePage(1);
    for (int frame = 0; frame < 8; ++frame) {
        // Eight frames of 0.0625 make the default half second of one page.
        Frame();
    }
    EXPECT_EQ(room->GetSlidePosition(), 1.0f);
    EXPECT_EQ(room->GetPlaces().at(1).Icon().GetSprite()->GetAlpha(zyn::e_ValueTerm::Term0), 1.0f);
}

// The faded trophies' opacity is held within 0 to 1: the nearer bound for a value outside.
struct WrittenAlpha {
    const char * name;
    const char * written;
    float used;
};

// Lets gtest print the parameter by its name.
std::ostream & operator<<(std::ostream & out, const WrittenAlpha & written)
{
    return out << written.name;
}

class NotCollectedAlphaTest : public TrophyScreensWindowTest, public ::testing::WithParamInterface<WrittenAlpha> {
};

TEST_P(NotCollectedAlphaTest, TakesItsNearerBound)
{
    zyn::test::TrophyScreenOptions options;
    options.roomProperties += std::string("<NotCollectedAlpha>") + GetParam().written + "</NotCollectedAlpha>";
    ASSERT_TRUE(Build(options)) << gl->GetError();
    OpenRoom();
    EXPECT_EQ(room->GetLayout().notCollectedAlpha, GetParam().used);
}

// The names become the test names, as in
// Written/NotCollectedAlphaTest.TakesItsNearerBound/BelowZero.
INSTANTIATE_TEST_SUITE_P(Written, NotCollectedAlphaTest,
                         ::testing::Values(WrittenAlpha{"BelowZero", "-0.5", 0.0f}, WrittenAlpha{"AboveOne", "1.5", 1.0f},
                                           WrittenAlpha{"Within", "0.25", 0.25f}),
                         [](const ::testing::TestParamInfo<WrittenAlpha> & info) { return std::string(info.param.name); });

// The icon popup stands over the game with its icon drawn over its frame.
TEST_F(TrophyScreensWindowTest, TheIconPopupDrawsItsIconOverItsOtherObjects)
{
    ASSERT_TRUE(Build()) << gl->GetError();
    const RefCounterPtr<TrophyIconPopup> templatePopup(new TrophyIconPopup(
        *context, zyn::ProgressInfo::NoProgress(),
        zyn::TScreenSettings(zyn::XmlPath(TrophyIconPopup::c_Path), zyn::e_TScreenType::Popup, nullptr)));
    // Trophy 4 is not collected in the list, yet the reference draws its icon in the collected
    // colour.
    TrophyIconPopup::Show(*trophies->GetTrophies().at(4), *templatePopup, *manager);
    // The popup's transitions end before the shot, so it stands fully shown.
    manager->WaitTransitionsEnd();
    const std::string shot = folder / "popup.png";
    zyn::test::AdvanceClocks(*gl->renderer, c_Frame);
    zyn::test::SaveScreenshot(*gl, *manager->GetRootScreen(), 640, 480, shot);

    const std::string reference = folder / "popup_reference.png";
    // The 60 by 60 frame at 110 and the 40 by 40 icon at 120, inside it by 10 on each side and
    // drawn after it, on black.
    ASSERT_EQ(zyn::test::RunCommand("convert -size 640x480 xc:black +antialias" +
                                    Rectangle(zyn::test::c_IconFrameColour, 110, 110, 60, 60) +
                                    Rectangle(zyn::test::c_CollectedColour, 120, 120, 40, 40) +
                                    " -depth 8 -type TrueColor " + reference),
              0);
    EXPECT_EQ(zyn::test::CountDifferentPixels(shot, reference), 0) << "screenshot " << shot;
}

} // namespace
} // namespace TarnelCore
