// The word list and the picture list of the in-game interface, driven by a word-list
// collector at 60 frames a second, with thumbnails that ImageMagick made.
#include "game/search/PictureListHOPanel.h"
#include "game/search/WordListHOPanel.h"

#include "engine/graphics/fonts/Text.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TPanel.h"
#include "engine/tobjects/TText.h"
#include "game/flow/GameState.h"
#include "game/search/SearchPoolHOCollector.h"
#include "game/ui/GameUIScreen.h"

#include "support/GameUIData.h"
#include "support/OutsideTools.h"
#include "support/SearchScene.h"
#include "support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;
using zyn::RefCounterPtr;
using zyn::test::SearchScene;

// One frame at 60 frames a second; Run and the picture test step their clocks in this size.
constexpr float c_Frame = 1.0f / 60.0f;

// Counts completion reports; the fixture adds it as a sink to every panel in Start and removes it
// again in its destructor.
class CompletionLog : public HOPanelEventSink {
public:
    void OnHOPanelCompleted(HOPanel &) override { ++completions; }

    int completions = 0;
};

// Writes an empty file to get its path in the data folder, then has ImageMagick's convert fill
// that path with a single-colour 32-bit PNG of the given size; an ASSERT failure only leaves this
// helper.
void WriteThumbnail(const zyn::test::GameDataFolder & data, const std::string & relative, const std::string & size)
{
    const std::string path = data.Write(relative, std::string());
    ASSERT_EQ(zyn::test::RunCommand("convert -size " + size + " xc:'#3080C0' 'PNG32:" + path + "'"), 0);
}

// The search scene under the interface screen; the objects of "cup" show a 128 x 64
// thumbnail, the others one of 32 x 32.
class SearchPanelsTest : public ::testing::Test {
protected:
    // The interface data and both thumbnails are written before the GameUIScreen is built. Objects
    // 0 to 2 get the 128 × 64 image and the rest 32 × 32; those three objects make up item 10.
    SearchPanelsTest() : scene(std::string(), zyn::test::GameUIScreenXml())
    {
        zyn::test::WriteGameUIData(scene.game.data);
        WriteThumbnail(scene.game.data, "gfx/thumbs/wide.png", "128x64");
        WriteThumbnail(scene.game.data, "gfx/thumbs/small.png", "32x32");
        for (int k = 0; k < SearchScene::c_ObjectCount; ++k) {
            scene.Object(k).SetThumbnailName(k < 3 ? "gfx/thumbs/wide.png" : "gfx/thumbs/small.png");
        }
        ui = new GameUIScreen(scene.State(), *scene.manager, zyn::ProgressInfo::NoProgress());
        ui->SetActive(true);
    }
    // Members are destroyed in reverse order, so the log goes first; the sinks are taken off the
    // panels and the collector is detached before that happens.
    ~SearchPanelsTest() override
    {
        for (const auto & panel : ui->GetPanels()) {
            panel->RemoveSink(log);
        }
        ui->SetHOCollector(nullptr);
    }

    // The collector is attached to the screen before the sinks are added to its panels.
    void Start()
    {
        collector = scene.StartTask();
        // The cast is null when the started task is not a pool collector; the tests read the pool
        // without checking.
        pool = dynamic_cast<SearchPoolHOCollector *>(collector.Get());
        ui->SetHOCollector(collector.Get());
        for (const auto & panel : ui->GetPanels()) {
            panel->AddSink(log);
        }
    }
    // The screen XML puts the word list at index 0 and the picture list at index 1.
    WordListHOPanel & Words() const { return dynamic_cast<WordListHOPanel &>(*ui->GetPanels()[0]); }
    PictureListHOPanel & Pictures() const { return dynamic_cast<PictureListHOPanel &>(*ui->GetPanels()[1]); }
    // Frames of the interface screen for the seconds.
    void Run(float seconds) const
    {
        // The loop adds up floats, so 0.25 s runs about 15 frames, give or take one.
        for (float time = 0.0f; time < seconds; time += c_Frame) {
            scene.setup.AdvanceClocks(c_Frame);
            ui->CalcScene();
        }
    }
    // Scans every scene object for those the pool maps to the item; used to find each object of
    // one item.
    std::vector<int> ObjectsOf(int item) const
    {
        std::vector<int> objects;
        for (int k = 0; k < SearchScene::c_ObjectCount; ++k) {
            if (pool->FindItemIndex(scene.Object(k)) == item) {
                objects.push_back(k);
            }
        }
        return objects;
    }
    // Found, and vanished through its effect in the location screen's next step.
    void Find(int object) const
    {
        scene.Object(object).GetGameState().SetFound(true, false, std::string());
        scene.screen->CalcScene();
    }
    void FindItem(int item) const
    {
        for (int object : ObjectsOf(item)) {
            Find(object);
        }
    }
    // Item of object 0; with the scene's pool this comes out as 10.
    int CupItem() const { return pool->FindItemIndex(scene.Object(0)); }
    std::string SlotText(int slot) const { return Words().GetItemText(slot).GetText().GetText(); }
    static float Alpha(zyn::CapableGraphic & graphic) { return graphic.GetAlpha(zyn::e_ValueTerm::Combined); }
    float TextAlpha(int slot) const { return Alpha(Words().GetItemText(slot).GetText()); }
    float StrikeAlpha(int slot) const { return Alpha(*Words().GetStrike(slot).GetSprite()); }
    std::string Counter() const
    {
        std::string text;
        ui->GetCurrentPanel()->GetCounterText(text);
        return text;
    }

    SearchScene scene;
    zyn::ScreenRefCounterPtr<GameUIScreen> ui;
    RefCounterPtr<HOCollector> collector;
    // A view into collector, which holds the reference; null until Start.
    SearchPoolHOCollector * pool = nullptr;
    CompletionLog log;
};

// 12 items share 10 slots, so items 10 and 11 wait. The counter's 14 is 11 single-object items
// plus item 10's three objects.
TEST_F(SearchPanelsTest, ADoneEntryIsStruckFadesAndMakesRoomForTheEntryOfThreeThatWaits)
{
    Start();
    ASSERT_EQ(ui->GetCurrentPanel(), &Words());
    ASSERT_EQ(pool->GetItemCount(), 12);
    ASSERT_EQ(Words().GetSlotCount(), 10);
    for (int slot = 0; slot < 10; ++slot) {
        EXPECT_EQ(Words().GetSlotItem(slot), slot);
        EXPECT_EQ(SlotText(slot), pool->GetItemText(slot));
    }
    ASSERT_THAT(ObjectsOf(3), ::testing::SizeIs(1));
    ASSERT_EQ(CupItem(), 10);
    EXPECT_EQ(Counter(), "0 / 14");

    // The strike starts at zero width and grows; after 0.25 s it covers about half of the text
    // width plus 10.
    FindItem(3);
    EXPECT_TRUE(Words().GetStrike(3).IsEnabled());
    EXPECT_EQ(Words().GetStrike(3).GetSprite()->GetClipRect().GetWidth(), 0);
    EXPECT_EQ(Counter(), "1 / 14");
    Run(0.25f);
    const int half = Words().GetStrike(3).GetSprite()->GetClipRect().GetWidth();
    EXPECT_NEAR(half, (Words().GetItemText(3).GetText().GetMeasuredWidth() + 10.0f) / 2.0f, 2.0f);
    Run(0.5f);
    EXPECT_LT(TextAlpha(3), 1.0f);
    EXPECT_EQ(Words().GetSlotItem(3), 3);
    Run(0.5f);
    // By about 1.25 s item 3 has faded out and slot 3 holds item 10, the first waiting item, with
    // its strike off and its text fading in.
    EXPECT_EQ(Words().GetSlotItem(3), 10);
    EXPECT_EQ(SlotText(3), pool->GetItemText(10));
    EXPECT_FALSE(Words().GetStrike(3).IsEnabled());
    EXPECT_LT(TextAlpha(3), 1.0f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(TextAlpha(3), 1.0f);
    EXPECT_EQ(log.completions, 0);

    // The entry that came in has three objects: its count goes down to the plain name.
    EXPECT_EQ(SlotText(3), "3x o0");
    // The count in the text drops with each object found. With one left only the name shows, and
    // the strike comes only once all three are found, bringing the counter to 1 + 3 = 4.
    Find(0);
    EXPECT_EQ(SlotText(3), "2x o0");
    Find(1);
    EXPECT_EQ(SlotText(3), "o0");
    EXPECT_FALSE(Words().GetStrike(3).IsEnabled());
    Find(2);
    EXPECT_EQ(SlotText(3), "o0");
    EXPECT_TRUE(Words().GetStrike(3).IsEnabled());
    EXPECT_EQ(Counter(), "4 / 14");
}

// Items 10 and 11 are found while they still wait, so nothing can take slot 5 once item 5 is done.
TEST_F(SearchPanelsTest, WithNothingWaitingAStruckEntryRestsAtTheFadeLevel)
{
    Start();
    FindItem(10);
    FindItem(11);
    FindItem(5);
    Run(3.0f);
    EXPECT_EQ(Words().GetSlotItem(5), 5);
    EXPECT_FLOAT_EQ(TextAlpha(5), 0.3f);
    EXPECT_FLOAT_EQ(StrikeAlpha(5), 0.3f);
    EXPECT_TRUE(Words().GetStrike(5).IsEnabled());
    EXPECT_EQ(log.completions, 0);
}

// Objects 1 and 2 are hidden, so the total is 14 − 2 = 12. Object 0 and items 3 and 5 make 3
// found.
TEST_F(SearchPanelsTest, TheCounterCountsOnlyTheObjectsThatAreThere)
{
    scene.Object(1).GetTestState().SetHidden(true);
    scene.Object(2).GetTestState().SetHidden(true);
    Start();
    EXPECT_EQ(Counter(), "0 / 12");
    Find(0);
    FindItem(3);
    FindItem(5);
    EXPECT_EQ(Counter(), "3 / 12");
}

// With true the texts are left as they were, so "stale" stays; with false every slot is written
// again from the pool.
TEST_F(SearchPanelsTest, AChangeOfLanguageForGoodWritesTheEntriesAfresh)
{
    Start();
    Words().GetItemText(0).GetText().SetText("stale", false);
    Words().OnLanguageChange(zyn::Locale::Instance(), true);
    EXPECT_EQ(SlotText(0), "stale");
    Words().OnLanguageChange(zyn::Locale::Instance(), false);
    EXPECT_EQ(SlotText(0), pool->GetItemText(0));
}

// Completion is reported only after the last fades: not within 0.5 s, but once 3.5 s have passed.
TEST_F(SearchPanelsTest, TheListReportsCompletionOnceEverythingIsShownDone)
{
    Start();
    for (int item = 0; item < 12; ++item) {
        FindItem(item);
    }
    Run(0.5f);
    EXPECT_EQ(log.completions, 0);
    Run(3.0f);
    EXPECT_EQ(log.completions, 1);
    EXPECT_TRUE(Words().IsCompleted());

    // A search done from the start has no fade to wait for.
    ui->SetHOCollector(nullptr);
    // A collector that is finished before it is attached reports completion at once and only once.
    collector = scene.StartTask(2);
    ASSERT_TRUE(collector->IsFinished());
    ui->SetHOCollector(collector.Get());
    EXPECT_EQ(log.completions, 2);
    Run(1.0f);
    EXPECT_EQ(log.completions, 2);
}

// This test drives the picture panel on its own through SetCollector and Update, without the
// screen's CalcScene.
TEST_F(SearchPanelsTest, ThePictureRowHasItsPlacesAndScalesLargeThumbnailsDown)
{
    PictureListHOPanel & pictures = Pictures();
    EXPECT_EQ(pictures.GetPanel().GetWidth(), 400.0f);
    EXPECT_EQ(pictures.GetPlaceCount(), 4);
    EXPECT_EQ(pictures.GetSpacing(), 28.0f);
    EXPECT_EQ(pictures.GetMargin(), 30.0f);

    collector = scene.StartTask();
    pool = dynamic_cast<SearchPoolHOCollector *>(collector.Get());
    pictures.SetCollector(collector.Get());
    pictures.GetPanel().SetEnabled(true);
    ASSERT_EQ(CupItem(), 10);
    // Item 10's 128-wide image is halved, while item 0's 32-wide one is shown at its own size and
    // is not enlarged.
    EXPECT_EQ(pictures.GetThumbnail(10).GetSprite()->GetScaling(zyn::e_ValueTerm::Combined).x, 0.5f);
    EXPECT_EQ(pictures.GetThumbnail(0).GetSprite()->GetScaling(zyn::e_ValueTerm::Combined).x, 1.0f);
    EXPECT_TRUE(pictures.GetCounter(10).GetText().GetText() == "3x");
    // Only the first four items have places, so item 4's thumbnail stays off until a place frees.
    EXPECT_THAT(pictures.GetShownItems(), ElementsAre(0, 1, 2, 3));
    EXPECT_FALSE(pictures.GetThumbnail(4).IsEnabled());

    const int gone = 1;
    FindItem(gone);
    for (float time = 0.0f; time < 3.0f; time += c_Frame) {
        pictures.Update(c_Frame);
    }
    EXPECT_FALSE(pictures.GetThumbnail(gone).IsEnabled());
    // After 3 s item 1 has gone, item 4 has taken the last place and is fully visible.
    EXPECT_EQ(pictures.GetShownItems().size(), 4u);
    EXPECT_EQ(pictures.GetShownItems().back(), 4);
    EXPECT_FLOAT_EQ(Alpha(*pictures.GetThumbnail(4).GetSprite()), 1.0f);
    // The row closed up: the next thumbnail slid into the place of the one that went.
    EXPECT_FLOAT_EQ(pictures.GetThumbnail(2).GetSprite()->Placement().GetPositionTerm(zyn::e_ValueTerm::Term0).x, 122.0f);
    // The panel is detached before the fixture's destructor detaches the screen's collector.
    pictures.SetCollector(nullptr);
}

// The thumbnail size and the indent are each read as their limits say, neither resetting the
// other: a size with a number of 0 or less stands for 64, 64, an indent below 0 for 0.
TEST(SearchPanelsDescriptionTest, ThePictureRowReadsSizeAndIndentAsTheirLimitsSay)
{
    const struct {
        const char * size;
        const char * indent;
        int places;
    } cases[] = {{"64, 64", "20", 4}, {"64, 64", "-64", 6}, {"64, 64", "0", 6},
                 {"0, 64", "20", 4},  {"-10, 64", "20", 4}, {"64, -1", "-30", 6}};
    const std::string given = "<ThumbnailSize>64, 64</ThumbnailSize><ThumbnailMinIndent>20</ThumbnailMinIndent>";
    for (const auto & c : cases) {
        std::string xml = zyn::test::GameUIScreenXml();
        // The given text must be in the screen XML as written; if find fails, replace throws
        // std::out_of_range.
        xml.replace(xml.find(given), given.size(),
                    std::string("<ThumbnailSize>") + c.size + "</ThumbnailSize><ThumbnailMinIndent>" + c.indent +
                        "</ThumbnailMinIndent>");
        SearchScene scene(std::string(), xml);
        zyn::test::WriteGameUIData(scene.game.data);
        const zyn::ScreenRefCounterPtr<GameUIScreen> ui(
            new GameUIScreen(scene.State(), *scene.manager, zyn::ProgressInfo::NoProgress()));
        EXPECT_EQ(dynamic_cast<PictureListHOPanel &>(*ui->GetPanels()[1]).GetPlaceCount(), c.places)
            << c.size << " / " << c.indent;
    }
}

// GameUIScreenXml(false) leaves out a word slot's strike object, and building the screen throws
// with the name of the missing ItemStrike1.
TEST(SearchPanelsDescriptionTest, AWordSlotWithoutItsStrikeStopsTheInterface)
{
    SearchScene scene(std::string(), zyn::test::GameUIScreenXml(false));
    zyn::test::WriteGameUIData(scene.game.data);
    const std::string message = zyn::test::ThrownMessage([&scene] {
        zyn::ScreenRefCounterPtr<GameUIScreen> ui(
            new GameUIScreen(scene.State(), *scene.manager, zyn::ProgressInfo::NoProgress()));
    });
    EXPECT_THAT(message, StartsWith("T-object was not found: check the object name and type. ObjectName = ItemStrike1"));
}

} // namespace
} // namespace TarnelCore
