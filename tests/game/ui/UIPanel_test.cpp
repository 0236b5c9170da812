// The in-game panel and its tools row on the interface screen's description, over the search
// scene's word list, with stars the tests set and a cue engine that the tests listen to.
#include "game/ui/UIPanel.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/resources/Locale.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/screens/ScreenManager.h"
#include "engine/sound/GameSound.h"
#include "engine/screens/TScreen.h"
#include "engine/screens/TScreenSettings.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPackedImage.h"
#include "engine/tobjects/TPanel.h"
#include "engine/tobjects/TText.h"
#include "engine/tobjects/Tooltip.h"
#include "game/flow/GameState.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/Location.h"
#include "game/locations/LocationSettings.h"
#include "game/search/GameStar.h"
#include "game/search/GameStarSupport.h"
#include "game/search/WordListHOPanel.h"
#include "game/services/GameExtraSettingsObserver.h"
#include "game/tools/GameToolUI.h"
#include "game/ui/ToolIngamePopup.h"
#include "game/ui/ToolRow.h"
#include "game/ui/TutorialPopup.h"

#include "support/FakeStar.h"
#include "support/GameUIData.h"
#include "support/InGamePopupData.h"
#include "support/OutsideTools.h"
#include "support/SearchScene.h"
#include "support/ThrownMessage.h"
#include "support/TipFrames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zyn::PointT;
using zyn::RefCounterPtr;

const char c_Tools[] = "<Tools><tool_1><Cost>50</Cost><InitialAmount>2</InitialAmount></tool_1>"
                       "<tool_5><Cost>100</Cost></tool_5><tool_8><NightOnly>true</NightOnly></tool_8></Tools>";
const char c_Fonts[] = "<ToolFontActive>gfx/fonts/Fixed</ToolFontActive>"
                       "<ToolFontNotAvailable>gfx/fonts/Fixed,FF0000</ToolFontNotAvailable><HOMask>gfx/homask</HOMask>";
const std::vector<std::string> c_Cues = {"experttime_runningout", "experttime_over", "frenzy_active", "starred_item"};

using zyn::test::FakeStar;

// The tools' view of the interface: the test's screen and panel, no effects.
class PanelToolUI : public GameToolUI {
public:
    PanelToolUI(zyn::Screen & screen, UIPanel & panel) : m_Screen(screen), m_Panel(panel) {}
    zyn::Screen & GetToolScreen() override { return m_Screen; }
    GameToolPanel & GetToolPanel() override { return m_Panel; }
    void AddTransientObject(zyn::TObject &) override {}
    void CreateHintEffect(LocObject &, RefCounterPtr<LocHintEffect> &, const std::string &) override {}

private:
    zyn::Screen & m_Screen;
    UIPanel & m_Panel;
};

// Ends every loop as it starts, noting the kind of screen: "tutorial <id>" or "tool popup";
// a tutorial's first frame is as the test asks (unseen by default).
class LoopCloser : public zyn::ScreenEventSink {
public:
    void OnInitScreenLoop(zyn::Screen & screen, bool) override
    {
        if (auto * popup = dynamic_cast<TutorialPopup *>(&screen)) {
            shown.push_back("tutorial " + zyn::test::EndTipInItsFirstFrame(*popup, tip));
            return;
        }
        if (dynamic_cast<ToolIngamePopup *>(&screen)) {
            shown.push_back("tool popup");
        }
        screen.QuitScreenLoop();
    }
    std::vector<std::string> shown;
    zyn::test::e_TipFrame tip = zyn::test::e_TipFrame::Unseen;
};

class UIPanelTest : public ::testing::Test {
protected:
    explicit UIPanelTest(const std::string & panelProperties = c_Fonts)
        : scene(c_Tools + zyn::test::ToolPopupsXml(),
                zyn::test::GameUIScreenXml(true, std::string(), std::string(), panelProperties) + zyn::test::TutorialPopupXml(), c_Cues)
    {
        zyn::test::WriteGameUIData(scene.game.data);
        zyn::test::WriteTutorialPictures(scene.game.data);
        scene.game.data.Write("xml/text_project.xml", zyn::test::TextDocument(zyn::test::GameUITextsXml()));
        WriteMask();
        screen = new zyn::TScreen(*scene.setup.context, zyn::ProgressInfo::NoProgress(),
                                  zyn::TScreenSettings(zyn::XmlPath("project/Screens/GameUI"),
                                                       zyn::e_TScreenType::Screen, nullptr));
        screen->SetActive(true);
        templatePopup = new TutorialPopup(*scene.setup.context, zyn::ProgressInfo::NoProgress(),
                                          zyn::XmlPath("project/Screens/TutorialPopup"));
        words = new WordListHOPanel(*screen, zyn::ProgressInfo::NoProgress());
        panel = new UIPanel(screen->GetObjects(), {&words->GetPanel()}, State(), *scene.manager, templatePopup.Get());
        toolUI = new PanelToolUI(*screen, *panel);
        State().GetToolManager().SetUserInterface(toolUI.Get());
        for (auto & star : State().GetStars()) {
            star = new FakeStar(State());
        }
        collector = scene.StartTask();
        words->SetCollector(collector.Get());
        panel->SetHOCollector(words.Get(), collector.Get());
        State().GetToolManager().SetCollector(collector.Get());
        scene.manager->GetScreenEvents().AddSink(closer);
        GameExtraSettingsObserver::Instance().SetTutorialEnabled(false);
    }
    ~UIPanelTest() override
    {
        scene.manager->GetScreenEvents().RemoveSink(closer);
        State().GetToolManager().SetCollector(nullptr);
        State().GetToolManager().SetUserInterface(nullptr);
        words->SetCollector(nullptr);
        TutorialPopup::s_Showing = false;
    }

    // ImageMagick's mask over the board's 400 x 200: the left half opaque, the right transparent.
    void WriteMask() const
    {
        const std::string mask = scene.game.data.Path() + "/GameData/gfx/homask.png";
        const std::string command = "convert -size 400x200 xc:none -fill black -draw 'rectangle 0,0 199,199' PNG32:" +
                                    zyn::test::QuoteForShell(mask);
        if (zyn::test::RunCommand(command) != 0) {
            ADD_FAILURE() << "ImageMagick could not make the mask: " << command;
        }
    }
    GameState & State() const { return scene.State(); }
    FakeStar & Star(int index) const { return dynamic_cast<FakeStar &>(*State().GetStars()[index]); }
    LevelGameState & Level() const { return *FindRunningLevelState(State()); }
    template <class T>
    RefCounterPtr<T> Object(const std::string & name) const
    {
        RefCounterPtr<T> object;
        screen->GetObjects().FindTypedObjectDeep(name, object);
        return object;
    }
    bool Emitting(const std::string & name) const { return Object<zyn::TParticleEmitter>(name)->GetEmitter().IsEmitting(); }
    int ClipWidth(const std::string & image) const
    {
        return Object<zyn::TImage>(image)->GetSprite()->GetClipRect().GetWidth();
    }
    std::string TextOf(const std::string & name) const { return Object<zyn::TText>(name)->GetText().GetText(); }
    const ToolRow::Entry & Entry(const std::string & tool) const { return *panel->GetToolRow().FindEntry(tool); }
    std::string Caption(const std::string & tool) const
    {
        return Entry(tool).apply->GetCaption()->GetText().GetText();
    }
    void Frame(float dt = 0.1f)
    {
        scene.setup.AdvanceClocks(dt);
        panel->Update(dt);
    }
    std::vector<std::string> Heard()
    {
        std::vector<std::string> heard;
        cues.Poll();
        heard.swap(cues.heard);
        return heard;
    }
    zyn::PointT<float> TrailPosition() const
    {
        return Entry("tool_5").trail->GetGraphic()->Placement().GetPositionTerm(zyn::e_ValueTerm::Term0);
    }
    static PointT<float> Centre(const zyn::Graphic & graphic)
    {
        const zyn::RectT<float> rect = graphic.GetPlacementRect(true);
        return PointT<float>((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    zyn::test::SearchScene scene;
    zyn::test::CueRecorder cues{scene.setup.context->GetSound().CadiEngine()};
    zyn::ScreenRefCounterPtr<zyn::TScreen> screen;
    zyn::ScreenRefCounterPtr<TutorialPopup> templatePopup;
    RefCounterPtr<WordListHOPanel> words;
    RefCounterPtr<UIPanel> panel;
    RefCounterPtr<PanelToolUI> toolUI;
    RefCounterPtr<HOCollector> collector;
    LoopCloser closer;
};

// With the default expert time of 60 s: left exactly 10 and exactly 0 each start the warning,
// more than 10 ends it quietly, and the first frame below 0 ends it with its cue once.
TEST_F(UIPanelTest, TheExpertWarningRunsFromTenSecondsLeftToTheEnd)
{
    struct Case {
        float played;
        bool warning;
        std::vector<std::string> cues;
    };
    const Case cases[] = {{49.5f, false, {}},
                          {50.0f, true, {"experttime_runningout"}},
                          {55.0f, true, {}},
                          {49.0f, false, {}},
                          {60.0f, true, {"experttime_runningout"}},
                          {60.5f, false, {"experttime_over"}},
                          {61.0f, false, {}}};
    for (const Case & c : cases) {
        SCOPED_TRACE(c.played);
        Level().playTime = c.played;
        Frame();
        EXPECT_EQ(Emitting("ExpertTimeEnds"), c.warning);
        EXPECT_EQ(Heard(), c.cues);
    }
}

TEST_F(UIPanelTest, TheTimeBarsShowTheExpertStarsShareAndNothingWithoutIt)
{
    Star(2).progress = 0.25f;
    Frame();
    for (const char * bar : {"TimeProgressBarFull", "TimeProgressBarSlow", "TimeProgressBarFreeze"}) {
        EXPECT_EQ(ClipWidth(bar), 50) << bar;
    }
    State().GetStars().pop_back();
    Frame();
    for (const char * bar : {"TimeProgressBarFull", "TimeProgressBarSlow", "TimeProgressBarFreeze"}) {
        EXPECT_EQ(ClipWidth(bar), 0) << bar;
    }
}

// The coin line follows the balance, and a change of language, which reloads the panel's
// texts from their description, does not leave it empty while the balance stays.
TEST_F(UIPanelTest, TheCoinTextFollowsTheBalanceThroughAChangeOfLanguage)
{
    State().ChangeCoins(1250);
    Frame();
    EXPECT_EQ(TextOf("CoinBalance"), "1,250");
    zyn::Locale::Instance().SetLanguageId("EN", false);
    Frame();
    EXPECT_EQ(TextOf("CoinBalance"), "1,250");
    Object<zyn::TText>("CoinBalance")->GetText().SetText("", false);
    Frame();
    EXPECT_EQ(TextOf("CoinBalance"), "1,250");
    State().ChangeCoins(-250);
    Frame();
    EXPECT_EQ(TextOf("CoinBalance"), "1,000");
}

// "Star1" starts when its star is earned, "Star3" when its star is lost again.
TEST_F(UIPanelTest, AStarEarnedAndLostFlipsItsPictureAndItsEmitter)
{
    const auto alpha = [this](const char * picture) {
        return Object<zyn::TImage>(picture)->GetSprite()->GetAlpha(zyn::e_ValueTerm::Combined);
    };
    EXPECT_FALSE(Object<zyn::TImage>("StarFrenzyPicture")->IsEnabled());
    EXPECT_TRUE(Object<zyn::TImage>("StarFrenzyWordList")->IsEnabled());
    Star(0).achieved = true;
    Star(2).achieved = true;
    Frame();
    EXPECT_EQ(alpha("StarFrenzyWordList"), 1.0f);
    EXPECT_EQ(alpha("StarExpertWordList"), 1.0f);
    EXPECT_TRUE(Emitting("Star1"));
    EXPECT_FALSE(Emitting("Star3"));

    Star(0).achieved = false;
    Star(2).achieved = false;
    Frame();
    EXPECT_EQ(alpha("StarFrenzyWordList"), 0.0f);
    EXPECT_EQ(alpha("StarExpertWordList"), 0.0f);
    EXPECT_FALSE(Emitting("Star1"));
    EXPECT_TRUE(Emitting("Star3"));

    // The special-search star counts only with its object found.
    Star(1).achieved = true;
    Frame();
    EXPECT_EQ(alpha("StarSpecialWordList"), 0.0f);
}

TEST_F(UIPanelTest, TheFrenzyCueNeedsAGrownCountAndAlmostAFullBar)
{
    struct Case {
        int count;
        float progress;
        bool cue;
    };
    for (const Case & c : {Case{1, 0.9f, false}, Case{2, 0.96f, true}, Case{2, 0.99f, false}, Case{3, 0.951f, true}}) {
        SCOPED_TRACE(c.count);
        Level().frenzyFinds = c.count;
        Star(0).progress = c.progress;
        Frame();
        EXPECT_EQ(Heard(), c.cue ? std::vector<std::string>{"frenzy_active"} : std::vector<std::string>{});
        EXPECT_EQ(ClipWidth("FrenzyProgress"), static_cast<int>(200 * c.progress));
    }
}

TEST_F(UIPanelTest, TheScoreCountsTheObjectsFoundOfThoseThere)
{
    std::string text;
    panel->SetHOCollector(nullptr, nullptr);
    panel->GetScoreText(text);
    EXPECT_EQ(text, "");

    words->SetCollector(nullptr);
    scene.Object(1).GetTestState().SetHidden(true);
    scene.Object(2).GetTestState().SetHidden(true);
    words->SetCollector(collector.Get());
    panel->SetHOCollector(words.Get(), collector.Get());
    LocObjectList active;
    collector->GetActiveSearchObjects(active);
    ASSERT_GE(active.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        active[k]->GetGameState().SetFound(true, false, std::string());
    }
    // Found objects vanish through their effect in the location screen's next step.
    scene.screen->CalcScene();
    panel->GetScoreText(text);
    EXPECT_EQ(text, "3 / 12");
}

TEST_F(UIPanelTest, TheSpecialSearchLineNamesTheStarredObjectAndItsFindWhileItsSearchRuns)
{
    // Before an object is starred the line is empty, not a "Find" without its object.
    Frame();
    EXPECT_EQ(TextOf("SpecialSearch"), "");
    collector->PickSpecialObject();
    LocObject & special = *collector->GetSpecialObject();
    const std::string id = *special.GetTextId();
    scene.game.data.Write("xml/text_objects.xml", "<objects><" + id + "><EN>lamp</EN></" + id + "></objects>");
    scene.Forest().GetVocabulary().Load();
    zyn::Locale::Instance().SetLanguageId("EN", false);
    Star(1).progress = 0.5f;
    Frame();
    EXPECT_EQ(TextOf("SpecialSearch"), "Find lamp");
    EXPECT_TRUE(Emitting("SpecialSearch"));
    EXPECT_EQ(Heard(), std::vector<std::string>{"starred_item"});
    EXPECT_NE(special.GetActiveEffect(), nullptr);
    zyn::Locale::Instance().SetLanguageId("EN", false);
    Frame();
    EXPECT_EQ(TextOf("SpecialSearch"), "Find lamp");

    special.GetGameState().SetFound(true, false, std::string());
    Frame();
    EXPECT_EQ(TextOf("SpecialSearch"), "Found lamp");
    EXPECT_FALSE(Emitting("SpecialSearch"));

    // The line belongs to its level's search. The interface stops updating the panel once the
    // collector goes (the level left, the next one loading, a game loaded), so the line must
    // go with it at once; bound again, it comes back; once the task is finished it goes.
    panel->SetHOCollector(nullptr, nullptr);
    EXPECT_EQ(TextOf("SpecialSearch"), "");
    panel->SetHOCollector(words.Get(), collector.Get());
    EXPECT_EQ(TextOf("SpecialSearch"), "Found lamp");
    collector->FindAll();
    ASSERT_TRUE(collector->IsFinished());
    Frame();
    EXPECT_EQ(TextOf("SpecialSearch"), "");
}

// With both font keys empty, or only the active one, the row leaves the buttons and pictures as
// described; with both, a tool that cannot be used is grayed and shows only its unavailable
// picture, and the no-amount picture never shows.
class UIPanelFontsTest : public UIPanelTest, public ::testing::WithParamInterface<const char *> {
protected:
    UIPanelFontsTest() : UIPanelTest(GetParam()) {}
};

TEST_P(UIPanelFontsTest, OnlyBothFontsLetTheRowDisableButtons)
{
    const bool both = std::string(GetParam()) == c_Fonts;
    Frame();
    EXPECT_EQ(Entry("tool_5").apply->IsGrayed(), both);
    EXPECT_TRUE(Entry("tool_5").unavailable->IsEnabled());
    EXPECT_EQ(Entry("tool_5").available->IsEnabled(), !both);
    EXPECT_FALSE(Entry("tool_1").apply->IsGrayed());
    EXPECT_TRUE(Entry("tool_1").available->IsEnabled());
    EXPECT_EQ(Entry("tool_1").unavailable->IsEnabled(), !both);
    for (const char * tool : {"tool_1", "tool_5", "tool_8"}) {
        EXPECT_EQ(Entry(tool).noAmount->IsEnabled(), !both) << tool;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, UIPanelFontsTest,
                         ::testing::Values(c_Fonts, "", "<ToolFontActive>gfx/fonts/Fixed</ToolFontActive>"));

TEST_F(UIPanelTest, ATrailReachesTheTimeBarInHalfASecondAndFliesOnlyOnce)
{
    const PointT<float> start = Centre(*Entry("tool_5").apply->GetGraphic());
    const PointT<float> target = Centre(*Object<zyn::TImage>("TimeProgressBarFull")->GetSprite());
    panel->StartToolTrail("tool_5");
    EXPECT_TRUE(Entry("tool_5").trail->GetEmitter().IsEmitting());
    EXPECT_EQ(TrailPosition(), start);
    Frame(0.25f);
    panel->StartToolTrail("tool_5");
    Frame(0.25f);
    EXPECT_NEAR(TrailPosition().x, target.x, 0.01f);
    EXPECT_NEAR(TrailPosition().y, target.y, 0.01f);
    Frame(0.1f);
    EXPECT_FALSE(Entry("tool_5").trail->GetEmitter().IsEmitting());
    EXPECT_FALSE(Entry("tool_5").travel);

    // A trail with nowhere to go would never end: it does not start.
    const zyn::RefCounterPtr<zyn::TImage> bar = Object<zyn::TImage>("TimeProgressBarFull");
    bar->GetSprite()->Placement().SetTranslation(start - target, zyn::e_ValueTerm::Term1);
    panel->StartToolTrail("tool_5");
    EXPECT_FALSE(Entry("tool_5").travel);
    panel->StartToolTrail("tool_1");
    EXPECT_FALSE(Entry("tool_1").travel) << "tool_1 has no trail";
}

TEST_F(UIPanelTest, ApplyingAToolLowersItsCaptionAndToolsStartTheirActiveEffects)
{
    Frame();
    EXPECT_EQ(Caption("tool_1"), "2");
    panel->GetToolRow().OnButtonClick(*Entry("tool_1").apply);
    Frame();
    EXPECT_EQ(Caption("tool_1"), "1");
    EXPECT_EQ(State().GetToolManager().GetToolAmount("tool_1"), 1);

    panel->SetToolActive("tool_8", true);
    EXPECT_TRUE(Entry("tool_8").active->GetEmitter().IsEmitting());
    panel->SetToolActive("tool_8", false);
    EXPECT_FALSE(Entry("tool_8").active->GetEmitter().IsEmitting());
    panel->SetToolActive("tool_9", true);
}

// The count on a tool's button is the program's, not its description's: a change of language,
// as a new player's settings bring, leaves it showing.
TEST_F(UIPanelTest, AToolsCountOutlastsAChangeOfLanguage)
{
    Frame();
    zyn::Locale::Instance().SetLanguageId("EN", false);
    Frame();
    EXPECT_EQ(Caption("tool_1"), "2");
    panel->GetToolRow().OnButtonClick(*Entry("tool_1").apply);
    zyn::Locale::Instance().SetLanguageId("EN", false);
    Frame();
    EXPECT_EQ(Caption("tool_1"), "1");
}

// An empty tool's apply button teaches buying, and opens the popup at once while another
// tutorial is open; a buy button always opens the popup.
TEST_F(UIPanelTest, AnEmptyToolTeachesBuyingUnlessATutorialIsOpen)
{
    panel->GetToolRow().OnButtonClick(*Entry("tool_5").apply);
    TutorialPopup::s_Showing = true;
    panel->GetToolRow().OnButtonClick(*Entry("tool_5").apply);
    TutorialPopup::s_Showing = false;
    panel->GetToolRow().OnButtonClick(*Entry("tool_5").buy);
    EXPECT_THAT(closer.shown, ElementsAre("tutorial tutorial_buytools", "tool popup", "tool popup"));
}

TEST_F(UIPanelTest, TheTooltipOfAToolReadsTitleAndText)
{
    Frame();
    screen->RenderScene();
    const zyn::RectT<float> rect = Entry("tool_5").buy->GetGraphic()->GetPlacementRect(true);
    const PointT<int> point(static_cast<int>(rect.left) + 5, static_cast<int>(rect.top) + 5);
    zyn::MouseHitTestInfo info(screen->GetCoordConv().WorldToWindow(PointT<float>(point.x, point.y)));
    panel->OnMouseHitTest(scene.setup.window->GetMouseInput(), &info);
    RefCounterPtr<zyn::TText> text;
    panel->GetTooltip().GetPanel()->GetObjects().GetTypedObject("Text", text);
    EXPECT_TRUE(panel->GetTooltip().IsTooltipShown());
    EXPECT_EQ(text->GetText().GetText(), "Title tool_5: About tool_5");
    panel->OnMouseLeave(scene.setup.window->GetMouseInput());
    EXPECT_FALSE(panel->GetTooltip().IsTooltipShown());
}

TEST_F(UIPanelTest, TheBuyingTutorialWaitsFifteenSecondsOfAffordableCoins)
{
    GameExtraSettingsObserver::Instance().SetTutorialEnabled(true);
    for (int second = 0; second < 20; ++second) {
        Frame(1.0f);
    }
    EXPECT_THAT(closer.shown, IsEmpty()) << "too few coins: the countdown waits";
    State().ChangeCoins(100);
    for (int second = 0; second < 15; ++second) {
        Frame(1.0f);
    }
    EXPECT_THAT(closer.shown, IsEmpty());
    Frame(1.0f);
    EXPECT_THAT(closer.shown, ElementsAre("tutorial tutorial_buytool1"));
}

// Once the list is found the level is over: the buying tutorial, due with the coins and the
// time, does not show over it, nor does any other of the row's tutorials.
TEST_F(UIPanelTest, NoToolTutorialShowsOnceTheListIsFound)
{
    GameExtraSettingsObserver::Instance().SetTutorialEnabled(true);
    State().ChangeCoins(100);
    collector->FindAll();
    ASSERT_TRUE(collector->IsFinished());
    for (int second = 0; second < 30; ++second) {
        Frame(1.0f);
    }
    EXPECT_THAT(closer.shown, IsEmpty());
    EXPECT_FALSE(State().GetStateFlag("tutorial_buytool1_shown"));
}

TEST_F(UIPanelTest, AHeldToolOnlyMarksTheBuyingTutorialShown)
{
    GameExtraSettingsObserver::Instance().SetTutorialEnabled(true);
    State().ChangeCoins(200);
    ASSERT_TRUE(State().GetToolManager().BuyTool("tool_5"));
    Frame(20.0f);
    Frame(1.0f);
    EXPECT_THAT(closer.shown, IsEmpty());
    EXPECT_TRUE(State().GetStateFlag("tutorial_buytool1_shown"));
}

// Every tip of the panel's tools row, taken by the game's end in the very frame that first
// draws it, was seen by no player: its flag stays unset, and when the game runs again the tip
// comes again, and a presented frame that shows it sets its flag.
TEST_F(UIPanelTest, ATipClosedWithTheGameInItsFirstFrameComesAtTheNextStart)
{
    GameExtraSettingsObserver::Instance().SetTutorialEnabled(true);
    struct Tip {
        const char * id;
        // Makes the tip due, and takes a step of the game towards it.
        std::function<void()> due;
        std::function<void()> step;
    };
    const auto frame = [this] { Frame(1.0f); };
    const auto starred = [this] {
        collector->PickSpecialObject();
        Star(1).progress = 0.5f;
    };
    const Tip tips[] = {
        {"tutorial_tools", [this] { State().AddGameTime(21.0f); }, frame},
        {"tutorial_buytool1", [this] { State().ChangeCoins(100); }, frame},
        {"tutorial_lantern",
         [this] {
             scene.game.data.WriteSettings("forest", "<NightMode>true</NightMode>");
             scene.Forest().GetSettings().Load();
         },
         frame},
        {"tutorial_starobject", starred, frame},
        {"tutorial_starobject_tools", starred, frame},
        {"tutorial_magnifier", [] {}, [this] { panel->OfferMagnifierTutorial(); }},
    };
    // The tips before each in the table are shown by its turn, as the row shows them in this
    // order; one that came with the one before is due again.
    for (const Tip & tip : tips) {
        SCOPED_TRACE(tip.id);
        tip.due();
        const std::string flag = std::string(tip.id) + "_shown";
        State().SetStateFlag(flag, false);
        const auto upToTheTip = [&](zyn::test::e_TipFrame how) {
            closer.tip = how;
            closer.shown.clear();
            for (int step = 0; step < 30 && closer.shown.empty(); ++step) {
                tip.step();
            }
            return closer.shown;
        };
        EXPECT_THAT(upToTheTip(zyn::test::e_TipFrame::ClosesTheGame), ElementsAre("tutorial " + std::string(tip.id)));
        EXPECT_FALSE(scene.setup.context->IsGameLoopRunning());
        EXPECT_FALSE(State().GetStateFlag(flag));
        scene.setup.context->RestartGameLoop();
        const std::vector<std::string> again = upToTheTip(zyn::test::e_TipFrame::Presented);
        ASSERT_FALSE(again.empty());
        EXPECT_EQ(again.front(), "tutorial " + std::string(tip.id));
        EXPECT_TRUE(State().GetStateFlag(flag));
    }
}

TEST_F(UIPanelTest, AScreenWithoutThePanelCannotHaveOne)
{
    const std::string message = zyn::test::ThrownMessage([this] {
        const RefCounterPtr<UIPanel> none(new UIPanel(templatePopup->GetObjects(), {}, State(), *scene.manager, nullptr));
    });
    EXPECT_THAT(message, ::testing::StartsWith("T-object was not found: check the object name and type. ObjectName = UI"));
}

TEST_F(UIPanelTest, TheMaskClaimsThePointerOnlyOverItsOpaquePixels)
{
    RefCounterPtr<zyn::TPackedImage> background;
    words->GetPanel().GetObjects().GetTypedObject("Background", background);
    const zyn::RectT<float> board = background->GetSprite()->GetPlacementRect(true);
    for (const float x : {50.0f, 300.0f}) {
        const PointT<float> world(board.left + x, board.top + 50);
        zyn::MouseHitTestInfo info(screen->GetCoordConv().WorldToWindow(world));
        panel->OnTouchHitTest(scene.setup.window->GetTouchInput(), &info);
        EXPECT_EQ(info.GetObjectType(), x < 200 ? "TPanel" : "") << x;
        EXPECT_EQ(info.GetObjectName(), x < 200 ? "UI" : "") << x;
    }
}

} // namespace
} // namespace TarnelCore
