#include "frontend/BrimChooseLevelScreen.h"

#include "engine/controls/TButton.h"
#include "engine/controls/TCheckBox.h"
#include "engine/controls/TSlider.h"
#include "engine/graphics/view/CoordConv.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlNode.h"
#include "engine/shell/MouseInput.h"
#include "engine/shell/Window.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPackedImage.h"
#include "engine/tobjects/TText.h"
#include "game/flow/BoxManager.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/Location.h"
#include "game/services/GameExtraSettingsObserver.h"

#include "support/ChooseBoxScene.h"
#include "support/TrophyData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace Brim {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zyn::PointT;
using zyn::RefCounterPtr;

constexpr float c_Frame = 1.0f / 32.0f;

zyn::test::ChooseBoxOptions Levels(std::vector<int> levels, const std::string & properties = zyn::test::c_ChooseLevelProperties)
{
    zyn::test::ChooseBoxOptions options;
    options.boxes = static_cast<int>(levels.size());
    options.levels = std::move(levels);
    options.chooseLevelProperties = properties;
    return options;
}

PointT<float> PlaceOf(const zyn::TObject & object)
{
    const zyn::RectT<float> rect = object.GetGraphic()->GetPlacementRect(true);
    return PointT<float>(rect.left, rect.top);
}

std::string FileText(const std::string & path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ChooseLevelTest : public ::testing::Test {
protected:
    BrimChooseLevelScreen & Open(const zyn::test::ChooseBoxOptions & options, const std::string & box = "box0")
    {
        scene = std::make_unique<zyn::test::ChooseBoxScene>(options);
        scene->state->SetCurrentBox(box);
        // Tutorials of the first opening are not what most tests look at.
        for (const char * flag : {"tutorial_selectlevel_shown", "tutorial_picturemodeunlock_shown"}) {
            scene->state->SetStateFlag(flag, true);
        }
        BrimChooseLevelScreen & screen = scene->OpenLevels();
        scene->TakeCues();
        return screen;
    }
    BrimChooseLevelScreen & Screen() const { return *scene->levelScreen; }
    template <class T>
    T & Object(const std::string & name) const
    {
        return zyn::test::ObjectOf<T>(Screen(), name);
    }
    std::string TextOf(const std::string & name) const { return Object<zyn::TText>(name).GetText().GetText(); }
    TarnelCore::Location & Level(int box, int level) const
    {
        return *scene->state->GetLocationManager().FindLocation(zyn::test::BoxLevelName(box, level));
    }
    void Enable(int box, int levels) const
    {
        for (int level = 0; level < levels; ++level) {
            Level(box, level).GetGameState().SetEnabled(true);
        }
    }
    // The window point of the middle of level i's thumbnail.
    PointT<int> ThumbPoint(std::size_t i) const
    {
        const zyn::RectT<float> rect = Screen().GetRecords()[i].thumbnail->GetGraphic()->GetPlacementRect(true);
        return PointT<int>(static_cast<int>((rect.left + rect.right) / 2), static_cast<int>((rect.top + rect.bottom) / 2));
    }

    std::unique_ptr<zyn::test::ChooseBoxScene> scene;
};

// 3 x 3 pages of 10 levels: two pages side by side, level 9 the first place of the second
// page; the right arrow grays on the last page, and the page slides there in "PageSlideTime".
TEST_F(ChooseLevelTest, TenLevelsMakeTwoPages)
{
    Open(Levels({10}));
    EXPECT_EQ(Screen().GetPageCount(), 2);
    ASSERT_EQ(Screen().GetRecords().size(), 10u);
    EXPECT_EQ(Screen().GetDots().size(), 2u);
    EXPECT_EQ(PlaceOf(*Screen().GetRecords()[4].thumbnail), PointT<float>(300.0f, 250.0f));
    EXPECT_EQ(PlaceOf(*Screen().GetRecords()[9].thumbnail), PointT<float>(700.0f, 100.0f));
    EXPECT_TRUE(Object<zyn::TButton>("BrowseLeft").IsGrayed());
    EXPECT_FALSE(Object<zyn::TButton>("BrowseRight").IsGrayed());

    Screen().OnButtonClick(Object<zyn::TButton>("BrowseRight"));
    EXPECT_EQ(Screen().GetTargetPage(), 1);
    EXPECT_TRUE(Object<zyn::TButton>("BrowseRight").IsGrayed());
    EXPECT_FALSE(Object<zyn::TButton>("BrowseLeft").IsGrayed());
    Screen().OnButtonClick(Object<zyn::TButton>("BrowseRight"));
    EXPECT_EQ(Screen().GetTargetPage(), 1);
    for (int frame = 0; frame < 8; ++frame) {
        scene->Frame(c_Frame);
    }
    EXPECT_FLOAT_EQ(Screen().GetPagePosition(), 0.5f);
    for (int frame = 0; frame < 9; ++frame) {
        scene->Frame(c_Frame);
    }
    EXPECT_FLOAT_EQ(Screen().GetPagePosition(), 1.0f);
    EXPECT_EQ(PlaceOf(*Screen().GetRecords()[9].thumbnail), PointT<float>(100.0f, 100.0f));
    EXPECT_EQ(PlaceOf(Object<zyn::TImage>("ActiveDot")), PlaceOf(*Screen().GetDots()[1]));
}

// A 4 x 2 page is a grid filled row by row; "Window" reads four numbers, else the default.
TEST_F(ChooseLevelTest, NonSquarePagesAndWindows)
{
    Open(Levels({9}, "<ColumnsCount>4</ColumnsCount><RowsCount>2</RowsCount><XStep>100</XStep><YStep>100</YStep>"
                     "<Window>100,900,50</Window>"));
    std::vector<PointT<float>> places;
    for (const ThumbRecord & record : Screen().GetRecords()) {
        places.push_back(PlaceOf(*record.thumbnail));
    }
    EXPECT_THAT(places, ElementsAre(PointT<float>(100, 100), PointT<float>(200, 100), PointT<float>(300, 100),
                                    PointT<float>(400, 100), PointT<float>(100, 200), PointT<float>(200, 200),
                                    PointT<float>(300, 200), PointT<float>(400, 200), PointT<float>(500, 100)));
    EXPECT_EQ(Screen().GetPageCount(), 2);
    EXPECT_EQ(Screen().GetThumbWindow(), zyn::RectT<float>(0, 0, 1360, 800));

    scene->levelScreen.Reset();
    scene = nullptr;
    Open(Levels({3}, "<Window>100,900,50,650</Window><XStep>-5</XStep><ColumnsCount>0</ColumnsCount>"
                     "<RowsCount>-1</RowsCount><PageSlideTime>0</PageSlideTime>"));
    EXPECT_EQ(Screen().GetThumbWindow(), zyn::RectT<float>(100, 50, 900, 650));
    // Steps, counts and times that would never end drawing or divide by zero take their
    // defaults: pages of one thumbnail 100 apart that slide in half a second.
    EXPECT_EQ(Screen().GetPageCount(), 3);
    EXPECT_EQ(PlaceOf(*Screen().GetRecords()[2].thumbnail), PointT<float>(300.0f, 100.0f));
    Screen().OnButtonClick(Object<zyn::TButton>("BrowseRight"));
    scene->Frame(c_Frame);
    EXPECT_FLOAT_EQ(Screen().GetPagePosition(), 0.0625f);
    Screen().RenderScene();
}

// A box without levels has no pages, dots or thumbnails, and counters of nothing; a box name
// of fewer than four characters names the plain background picture.
TEST_F(ChooseLevelTest, ABoxWithoutLevels)
{
    zyn::test::ChooseBoxOptions options = Levels({2, 0});
    options.boxPrefix = "b";
    Open(options, "b1");
    EXPECT_EQ(Screen().GetPageCount(), 0);
    EXPECT_THAT(Screen().GetDots(), IsEmpty());
    EXPECT_THAT(Screen().GetRecords(), IsEmpty());
    for (const char * counter : {"NumbersGold", "NumbersGreen", "StarsTotal"}) {
        EXPECT_EQ(TextOf(counter), "0 / 0") << counter;
    }
    ASSERT_NE(Screen().GetBackground(), nullptr);
    Screen().OnButtonClick(Object<zyn::TButton>("BrowseRight"));
    scene->Frame(c_Frame);
    EXPECT_EQ(Screen().GetTargetPage(), 0);
}

// In word-list mode the gold stars are the active ones: two earned with their effects, one
// not; the three earned green stars are drawn as disabled. The picture mode swaps them.
TEST_F(ChooseLevelTest, TheStarsOfTheModeAreActive)
{
    scene = std::make_unique<zyn::test::ChooseBoxScene>(Levels({2}));
    scene->state->SetCurrentBox("box0");
    Enable(0, 2);
    Level(0, 0).GetGameState().GetLevelGameState("WordListLevel").numberOfStars = 2;
    Level(0, 0).GetGameState().GetLevelGameState("PictureListLevel").numberOfStars = 3;
    scene->OpenLevels();
    scene->Frame(c_Frame);
    const ThumbRecord & record = Screen().GetRecords()[0];
    const ThumbSamples & samples = Screen().GetSamples();
    std::vector<const zyn::TImage *> gold;
    std::vector<const zyn::TImage *> green;
    for (int j = 0; j < 3; ++j) {
        gold.push_back(&record.GoldPicture(j));
        green.push_back(&record.GreenPicture(j));
    }
    EXPECT_THAT(gold, ElementsAre(samples.goldActiveTrue.Get(), samples.goldActiveTrue.Get(), samples.goldActiveFalse.Get()));
    EXPECT_THAT(green, ElementsAre(samples.greenDisableTrue.Get(), samples.greenDisableTrue.Get(), samples.greenDisableTrue.Get()));
    std::vector<bool> emitting;
    for (const auto & emitter : record.goldEmitters) {
        emitting.push_back(emitter->GetEmitter().IsEmitting());
    }
    EXPECT_THAT(emitting, ElementsAre(true, true, false));
    EXPECT_EQ(TextOf("NumbersGold"), "2 / 6");
    EXPECT_EQ(TextOf("NumbersGreen"), "3 / 6");
    EXPECT_EQ(TextOf("StarsTotal"), "5 / 12");

    Screen().SetMode(BrimChooseLevelScreen::c_PictureListMode, true);
    EXPECT_EQ(&record.GoldPicture(0), samples.goldDisableTrue.Get());
    EXPECT_EQ(&record.GreenPicture(2), samples.greenActiveTrue.Get());
    Screen().RenderScene();
}

// Showing the screen again for its box rebuilds nothing; another box rebuilds the
// thumbnails and the background.
TEST_F(ChooseLevelTest, OnlyAnotherBoxRebuilds)
{
    Open(Levels({3, 2}));
    const zyn::TPackedImage * background = Screen().GetBackground();
    const zyn::TImage * thumbnail = Screen().GetRecords()[0].thumbnail.Get();
    scene->OpenLevels();
    EXPECT_EQ(Screen().GetBackground(), background);
    EXPECT_EQ(Screen().GetRecords()[0].thumbnail.Get(), thumbnail);

    scene->state->SetCurrentBox("box1");
    scene->OpenLevels();
    EXPECT_NE(Screen().GetBackground(), background);
    EXPECT_NE(Screen().GetRecords()[0].thumbnail.Get(), thumbnail);
    EXPECT_EQ(Screen().GetRecords().size(), 2u);
    const auto & objects = Screen().GetObjects().GetObjectVector();
    EXPECT_EQ(objects.front().Get(), Screen().GetBackground());
    EXPECT_EQ(std::count_if(objects.begin(), objects.end(),
                            [](const RefCounterPtr<zyn::TObjectBase> & object) {
                                return dynamic_cast<const zyn::TPackedImage *>(object.Get()) != nullptr;
                            }),
              1);
}

// An unlocked level is played in the screen's mode; a locked one offers its tutorial once;
// a level missing from the catalogue is reported and the screen stays.
TEST_F(ChooseLevelTest, ClicksOnThumbnails)
{
    zyn::test::ChooseBoxOptions options = Levels({3});
    options.missingLevel = zyn::test::BoxLevelName(0, 2);
    Open(options);
    Level(0, 0).GetGameState().SetEnabled(true);
    Level(0, 1).GetGameState().SetEnabled(false);
    Screen().UpdateRecords();
    scene->closer.messages.clear();

    for (int click = 0; click < 2; ++click) {
        scene->ClickAt(ThumbPoint(1));
    }
    EXPECT_THAT(scene->closer.messages, ElementsAre("Level locked"));
    EXPECT_TRUE(Screen().IsScreenLoopRunning());

    scene->ClickAt(ThumbPoint(2));
    EXPECT_TRUE(Screen().IsScreenLoopRunning());
    EXPECT_THAT(scene->TakeCues(), IsEmpty());
    EXPECT_NE(scene->state->GetCurrentLocationName(), zyn::test::BoxLevelName(0, 2));

    Screen().SetMode(BrimChooseLevelScreen::c_PictureListMode, true);
    scene->ClickAt(ThumbPoint(0));
    EXPECT_FALSE(Screen().IsScreenLoopRunning());
    EXPECT_EQ(Screen().GetModalResult(), std::string("Play"));
    EXPECT_EQ(scene->state->GetCurrentLocationName(), zyn::test::BoxLevelName(0, 0));
    EXPECT_EQ(scene->state->GetCurrentTaskType(), 2);
    EXPECT_THAT(scene->TakeCues(), ElementsAre("choose_menu"));
}

// A drag of the knob across the middle switches the mode at once; at the release the knob
// travels to its end in the rest of "SliderSlideTime" with "move_slidecontrol". A time of 0 or
// less is half a second.
TEST_F(ChooseLevelTest, DraggingTheKnobSwitchesTheMode)
{
    for (const char * slideTime : {"0.5", "0", "-1"}) {
        SCOPED_TRACE(slideTime);
        if (scene) {
            scene->levelScreen.Reset();
            scene = nullptr;
        }
        Open(Levels({2}, std::string(zyn::test::c_ChooseLevelProperties) + "<SliderSlideTime>" + slideTime +
                             "</SliderSlideTime>"));
        ASSERT_EQ(Screen().GetMode(), 0);
        zyn::MouseInput & mouse = scene->GetWindow().GetMouseInput();
        scene->EnterAt(PointT<int>(110, 570));
        mouse.FireMouseMove(PointT<int>(110, 570));
        mouse.FireMouseButtonDown(zyn::e_MouseButton::Left);
        mouse.FireMouseMove(PointT<int>(170, 570));
        EXPECT_EQ(Screen().GetMode(), 0);
        mouse.FireMouseMove(PointT<int>(230, 570));
        EXPECT_EQ(Screen().GetMode(), 2);
        EXPECT_TRUE(Object<zyn::TCheckBox>("PictureListModeActive").IsChecked());
        EXPECT_FALSE(Object<zyn::TCheckBox>("WordListModeActive").IsChecked());
        EXPECT_THAT(scene->TakeCues(), IsEmpty());
        mouse.FireMouseButtonUp(zyn::e_MouseButton::Left);
        EXPECT_THAT(scene->TakeCues(), ElementsAre("move_slidecontrol"));
        zyn::TSlider & slider = Object<zyn::TSlider>("Slider");
        EXPECT_FLOAT_EQ(slider.GetValue(), 0.6f);
        // 0.4 of the travel at 2 per second: 0.2 s, 6.4 frames.
        for (int frame = 0; frame < 6; ++frame) {
            scene->Frame(c_Frame);
        }
        EXPECT_LT(slider.GetValue(), 1.0f);
        EXPECT_TRUE(Screen().IsSliderSliding());
        scene->Frame(c_Frame);
        EXPECT_FLOAT_EQ(slider.GetValue(), 1.0f);
        EXPECT_FALSE(Screen().IsSliderSliding());
        EXPECT_EQ(Screen().GetMode(), 2);
    }
}

// The checked box stays checked; the other one chooses its mode and the knob travels; an
// update from the game state moves the knob at once and silently.
TEST_F(ChooseLevelTest, CheckBoxesAndRefresh)
{
    Open(Levels({2}));
    zyn::TCheckBox & word = Object<zyn::TCheckBox>("WordListModeActive");
    zyn::TCheckBox & picture = Object<zyn::TCheckBox>("PictureListModeActive");
    bool allow = true;
    Screen().OnCheckBoxWantChange(word, &allow);
    EXPECT_FALSE(allow);
    EXPECT_EQ(Screen().GetMode(), 0);
    EXPECT_FALSE(Screen().IsSliderSliding());

    Screen().OnCheckBoxWantChange(picture, &allow);
    EXPECT_TRUE(allow);
    picture.SetChecked(true);
    EXPECT_EQ(Screen().GetMode(), 2);
    EXPECT_FALSE(word.IsChecked());
    EXPECT_TRUE(Screen().IsSliderSliding());
    for (int frame = 0; frame < 17; ++frame) {
        scene->Frame(c_Frame);
    }
    EXPECT_FLOAT_EQ(Object<zyn::TSlider>("Slider").GetValue(), 1.0f);

    scene->state->SetCurrentTaskType(0);
    scene->OpenLevels();
    EXPECT_FLOAT_EQ(Object<zyn::TSlider>("Slider").GetValue(), 0.0f);
    EXPECT_EQ(Screen().GetMode(), 0);
    EXPECT_THAT(scene->TakeCues(), IsEmpty());
}

// The tutorials: select-level at the first showing; choose-level after "TutorialPause"
// seconds, counted again after a change of player; level-locked once; picture-mode-locked at
// every click, even with tutorials off, but not over another tutorial.
TEST_F(ChooseLevelTest, Tutorials)
{
    scene = std::make_unique<zyn::test::ChooseBoxScene>(Levels({2}, "<TutorialPause>1</TutorialPause>"));
    scene->state->SetCurrentBox("box0");
    scene->OpenLevels();
    scene->Frame(c_Frame);
    EXPECT_THAT(scene->closer.messages, ElementsAre("Select a level", "Picture mode unlocked"));
    EXPECT_TRUE(scene->state->GetStateFlag("PictureModeUnlocked"));
    scene->closer.messages.clear();

    for (int frame = 0; frame < 20; ++frame) {
        scene->Frame(c_Frame);
    }
    Screen().OnActivePlayerChanged(zyn::PlayerManager::Instance(), nullptr);
    EXPECT_FLOAT_EQ(Screen().GetTutorialCountdown(), 1.0f);
    for (int frame = 0; frame < 32; ++frame) {
        scene->Frame(c_Frame);
    }
    EXPECT_THAT(scene->closer.messages, IsEmpty());
    scene->Frame(c_Frame);
    EXPECT_THAT(scene->closer.messages, ElementsAre("Choose a mode"));
    for (int frame = 0; frame < 40; ++frame) {
        scene->Frame(c_Frame);
    }
    EXPECT_EQ(scene->closer.messages.size(), 1u);

    TarnelCore::GameExtraSettingsObserver::Instance().SetTutorialEnabled(false);
    zyn::TButton & close = Object<zyn::TButton>("LockedSlider");
    Screen().OnButtonClick(close);
    Screen().OnButtonClick(close);
    EXPECT_EQ(scene->closer.messages.size(), 3u);
    TarnelCore::TutorialPopup::s_Showing = true;
    Screen().OnButtonClick(close);
    TarnelCore::TutorialPopup::s_Showing = false;
    TarnelCore::GameExtraSettingsObserver::Instance().SetTutorialEnabled(true);
    EXPECT_EQ(scene->closer.messages.size(), 3u);
}

// A press still held when the levels show, or when the picture mode unlocks, makes their
// tutorials wait: each shows at the first frame after the release, and once.
TEST_F(ChooseLevelTest, TutorialsThatWaitedForAHeldPressShowAfterItsRelease)
{
    scene = std::make_unique<zyn::test::ChooseBoxScene>(Levels({2}, "<TutorialPause>100</TutorialPause>"));
    scene->state->SetCurrentBox("box0");
    zyn::MouseInput & mouse = scene->GetWindow().GetMouseInput();
    scene->EnterAt(PointT<int>(5, 5));
    mouse.FireMouseButtonDown(zyn::e_MouseButton::Left);
    scene->OpenLevels();
    for (int frame = 0; frame < 3; ++frame) {
        scene->Frame(c_Frame);
    }
    EXPECT_TRUE(scene->state->GetStateFlag("PictureModeUnlocked"));
    EXPECT_THAT(scene->closer.messages, IsEmpty());
    mouse.FireMouseButtonUp(zyn::e_MouseButton::Left);
    for (int frame = 0; frame < 3; ++frame) {
        scene->Frame(c_Frame);
    }
    EXPECT_THAT(scene->closer.messages, ElementsAre("Select a level", "Picture mode unlocked"));
}

// With "PictureListModeLock" in the description the mode setup disables it at every opening,
// so it never fades: the picture mode stays locked and its tutorial is not shown.
TEST_F(ChooseLevelTest, APictureModeLockNeverFades)
{
    zyn::test::ChooseBoxOptions options = Levels({2});
    options.chooseLevelObjects =
        "<TImage><PictureListModeLock><Source>gfx/lock</Source><Position>abs 20, abs 580</Position></PictureListModeLock></TImage>";
    scene = std::make_unique<zyn::test::ChooseBoxScene>(options);
    scene->state->SetCurrentBox("box0");
    scene->state->SetStateFlag("tutorial_selectlevel_shown", true);
    scene->OpenLevels();
    for (int frame = 0; frame < 64; ++frame) {
        scene->Frame(c_Frame);
    }
    EXPECT_FALSE(Object<zyn::TImage>("PictureListModeLock").IsEnabled());
    EXPECT_FALSE(scene->state->GetStateFlag("PictureModeUnlocked"));
    EXPECT_THAT(scene->closer.messages, IsEmpty());
}

// "Close" stores the mode; another button answers its name and stores nothing.
TEST_F(ChooseLevelTest, CloseStoresTheMode)
{
    Open(Levels({2}));
    Screen().SetMode(2, true);
    Screen().OnButtonClick(Object<zyn::TButton>("Close"));
    EXPECT_EQ(Screen().GetModalResult(), std::string("Back"));
    EXPECT_EQ(scene->state->GetCurrentTaskType(), 2);
}

// "unlockboxalllevels" removes the locks at once and saves; "unlock" with a name that is no
// level of the box changes nothing but still saves.
TEST_F(ChooseLevelTest, DebugWordsSave)
{
    Open(Levels({3, 2}));
    const std::string save = zyn::ActivePlayerDataStorage().GetDataFilePath("save1");
    for (int level = 0; level < 3; ++level) {
        Level(0, level).GetGameState().SetEnabled(false);
    }
    Screen().UpdateRecords();

    const bool otherBox = Level(1, 0).GetGameState().IsEnabled();
    Screen().ExecuteDebugWord("unlock" + zyn::test::BoxLevelName(1, 1));
    EXPECT_EQ(Level(1, 0).GetGameState().IsEnabled(), otherBox);
    EXPECT_FALSE(Level(1, 1).GetGameState().IsEnabled());
    ASSERT_TRUE(zyn::ActivePlayerDataStorage().IsExist("save1"));
    const std::string before = FileText(save);
    EXPECT_FALSE(Screen().GetRecords()[0].unlocked);

    Screen().ExecuteDebugWord("unlock" + zyn::test::BoxLevelName(0, 1));
    EXPECT_TRUE(Screen().GetRecords()[1].unlocked);
    EXPECT_FALSE(Screen().GetRecords()[2].unlocked);

    Screen().ExecuteDebugWord("unlockboxalllevels");
    for (const ThumbRecord & record : Screen().GetRecords()) {
        EXPECT_TRUE(record.unlocked);
    }
    EXPECT_NE(FileText(save), before);
}

// "Choose a level." points up at a level whatever the layout of the pages, the page shown and
// the list's mode: the middle of its top edge, where its arrow starts, stands the tip's offset
// straight below the middle of the first unlocked level of the page shown.
TEST_F(ChooseLevelTest, TheChooseLevelTipPointsUpAtTheFirstUnlockedLevelOfThePageShown)
{
    // Notes the window point where the tip's top edge is centred, as it opens.
    class TipTop : public zyn::ScreenEventSink {
    public:
        void OnInitScreenLoop(zyn::Screen & screen, bool) override
        {
            if (!dynamic_cast<TarnelCore::TutorialPopup *>(&screen)) {
                return;
            }
            zyn::RectT<float> rect;
            screen.GetScreenRect(rect);
            top = screen.GetCoordConv().WorldToWindowFloat(PointT<float>((rect.left + rect.right) / 2, rect.top));
            ++opened;
        }
        PointT<float> top;
        int opened = 0;
    };
    struct Layout {
        int columns;
        int rows;
        const char * steps;
    };
    const Layout layouts[] = {{3, 1, "<XStep>200</XStep><YStep>160</YStep>"},
                              {3, 3, "<XStep>200</XStep><YStep>150</YStep>"},
                              {4, 2, "<XStep>110</XStep><YStep>100</YStep>"},
                              {1, 1, "<XStep>200</XStep><YStep>150</YStep>"}};
    for (const Layout & layout : layouts) {
        const int perPage = layout.columns * layout.rows;
        for (const std::int32_t mode : {BrimChooseLevelScreen::c_WordListMode, BrimChooseLevelScreen::c_PictureListMode}) {
            // The page shown and how many of its first levels are locked.
            for (const PointT<int> & shown : {PointT<int>(0, 0), PointT<int>(0, 1), PointT<int>(1, 0)}) {
                if (shown.y >= perPage) {
                    continue;
                }
                SCOPED_TRACE(testing::Message() << layout.columns << " x " << layout.rows << ", mode " << mode << ", page "
                                                << shown.x << ", locked " << shown.y);
                scene = nullptr;
                Open(Levels({12}, "<ColumnsCount>" + std::to_string(layout.columns) + "</ColumnsCount><RowsCount>" +
                                     std::to_string(layout.rows) + "</RowsCount>" + layout.steps +
                                     "<Window>100,700,100,550</Window><TutorialPause>0.5</TutorialPause>"
                                     "<PageSlideTime>0</PageSlideTime>"));
                const int first = shown.x * perPage;
                for (int level = 0; level < 12; ++level) {
                    Level(0, level).GetGameState().SetEnabled(level < first || level >= first + shown.y);
                }
                Screen().UpdateRecords();
                Screen().SetMode(mode, true);
                for (int page = 0; page < shown.x; ++page) {
                    Screen().OnButtonClick(Object<zyn::TButton>("BrowseRight"));
                }
                TipTop tip;
                scene->manager->GetScreenEvents().AddSink(tip);
                for (int frame = 0; frame < 40 && tip.opened == 0; ++frame) {
                    scene->Frame(c_Frame);
                }
                scene->manager->GetScreenEvents().RemoveSink(tip);
                ASSERT_EQ(tip.opened, 1);
                ASSERT_EQ(Screen().GetTargetPage(), shown.x);
                const zyn::TObject & level = *Screen().GetRecords()[static_cast<std::size_t>(first + shown.y)].thumbnail;
                const zyn::RectT<float> rect = level.GetGraphic()->GetPlacementRect(true);
                const zyn::CoordConv & levels = Screen().GetCoordConv();
                const PointT<float> bottom = levels.WorldToWindowFloat(PointT<float>((rect.left + rect.right) / 2, rect.bottom));
                EXPECT_NEAR(tip.top.x, bottom.x, 0.5f);
                EXPECT_NEAR(tip.top.y, bottom.y + 40.0f, 0.5f);
            }
        }
    }
}

// The flags of the active player's saved game.
std::vector<std::string> SavedFlags()
{
    RefCounterPtr<zyn::XmlNode> saved;
    zyn::ActivePlayerDataStorage().Load("save1", saved);
    std::vector<std::string> flags;
    zyn::SplitString(saved->GetString("StateFlags", std::string()), flags, ',');
    return flags;
}

// Every tip of the two choose screens, taken by the game's end in the very frame that first
// draws it, was seen by no player: its flag is neither set nor saved, and when the game runs
// again the tip comes again, and a presented frame that shows it sets its flag.
TEST(ChooseScreenTipsTest, ATipClosedWithTheGameInItsFirstFrameComesAtTheNextStart)
{
    using Scene = zyn::test::ChooseBoxScene;
    struct Tip {
        const char * flag;
        const char * text;
        // The flags of the tips that would come before it.
        std::vector<const char *> before;
        // A step of the player's way to the tip: the screen's showing, a frame or a click.
        std::function<void(Scene &)> step;
    };
    const auto boxes = [](Scene & scene) {
        if (!scene.screen) {
            scene.Open();
            return;
        }
        scene.Frame(c_Frame);
    };
    const auto levels = [](Scene & scene) {
        if (!scene.levelScreen) {
            scene.OpenLevels();
            return;
        }
        scene.Frame(c_Frame);
    };
    const auto lockedLevel = [](Scene & scene) {
        if (!scene.levelScreen) {
            scene.OpenLevels();
            scene.state->GetLocationManager().FindLocation(zyn::test::BoxLevelName(0, 1))->GetGameState().SetEnabled(false);
            scene.levelScreen->UpdateRecords();
            return;
        }
        const zyn::RectT<float> rect = scene.levelScreen->GetRecords()[1].thumbnail->GetGraphic()->GetPlacementRect(true);
        scene.ClickAt(PointT<int>(static_cast<int>(rect.left + rect.right) / 2, static_cast<int>(rect.top + rect.bottom) / 2));
    };
    const char * const select = "tutorial_selectlevel_shown";
    const char * const unlocked = "tutorial_picturemodeunlock_shown";
    const Tip tips[] = {
        {"tutorial_boxes_shown", "All boxes", {}, boxes},
        {select, "Select a level", {}, levels},
        {unlocked, "Picture mode unlocked", {select}, levels},
        {"tutorial_chooselevel_shown", "Choose a mode", {select, unlocked}, levels},
        {"tutorial_levellocked_shown", "Level locked", {select, unlocked, "tutorial_chooselevel_shown"}, lockedLevel},
    };
    for (const Tip & tip : tips) {
        SCOPED_TRACE(tip.flag);
        Scene scene(Levels({2}, "<TutorialPause>0.5</TutorialPause>"));
        scene.state->SetCurrentBox("box0");
        for (const char * flag : tip.before) {
            scene.state->SetStateFlag(flag, true);
        }
        // The messages of the steps up to the first that shows one.
        const auto upToTheTip = [&](bool closeTheGame) {
            scene.closer.closeTheGame = closeTheGame;
            scene.closer.messages.clear();
            for (int step = 0; step < 100 && scene.closer.messages.empty(); ++step) {
                tip.step(scene);
            }
            return scene.closer.messages;
        };
        EXPECT_THAT(upToTheTip(true), ElementsAre(tip.text));
        EXPECT_FALSE(scene.context->IsGameLoopRunning());
        EXPECT_FALSE(scene.state->GetStateFlag(tip.flag));
        scene.state->SaveGameState();
        EXPECT_THAT(SavedFlags(), ::testing::Not(::testing::Contains(tip.flag)));

        scene.context->RestartGameLoop();
        const std::vector<std::string> again = upToTheTip(false);
        ASSERT_FALSE(again.empty());
        EXPECT_EQ(again.front(), tip.text);
        EXPECT_TRUE(scene.state->GetStateFlag(tip.flag));
        scene.state->SaveGameState();
        EXPECT_THAT(SavedFlags(), ::testing::Contains(tip.flag));
    }
}

} // namespace
} // namespace Brim
