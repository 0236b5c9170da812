// The tool popup in a real 640 x 480 window: the player clicks through SDL's queue, the game
// state is the catalogue's with three tools, and the screenshot is compared with a picture
// that ImageMagick composes.
#include "game/ui/ToolIngamePopup.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"
#include "game/flow/GameState.h"
#include "game/services/GameExtraSettingsObserver.h"
#include "game/tools/GameToolManager.h"
#include "game/tools/GameToolPanel.h"
#include "game/tools/GameToolUI.h"
#include "game/ui/TutorialPopup.h"

#include "support/GameStateFixture.h"
#include "support/GameUIData.h"
#include "support/InGamePopupData.h"
#include "support/OutsideTools.h"
#include "support/PopupWindowTest.h"
#include "support/ScreenPictures.h"
#include "support/ScreenSetup.h"
#include "support/TempFolder.h"
#include "support/TipFrames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::ElementsAre;
using zyn::RefCounterPtr;

const char c_Tools[] = "<Tools><tool_1><Cost>50</Cost></tool_1><tool_5><Cost>100</Cost></tool_5>"
                       "<tool_8><NightOnly>true</NightOnly></tool_8></Tools>";
const char c_Framework[] =
    "<framework><Popups><Message><Width>300</Width><Height>100</Height><Position>center</Position>"
    "<Center>center</Center><TObjects><TText><Message><Source>gfx/fonts/Fixed</Source><Position>left 10, top 10</Position>"
    "<Width>280</Width><Height>20</Height></Message></TText><TButton><OK><Source>gfx/toolbutton</Source>"
    "<Position>left 10, top 50</Position></OK></TButton></TObjects></Message></Popups></framework>";

// Notes when the tool popup's loop starts and, on its clock, when a tutorial opens over it;
// ends the tutorial at once.
class TutorialClock : public zyn::ScreenEventSink {
public:
    void OnInitScreenLoop(zyn::Screen & screen, bool) override
    {
        if (dynamic_cast<ToolIngamePopup *>(&screen)) {
            m_Popup = &screen;
            m_Start = screen.GetClock().GetTime();
        } else if (dynamic_cast<TutorialPopup *>(&screen) && m_Popup) {
            openedAfter.push_back(m_Popup->GetClock().GetTime() - m_Start);
            zyn::test::PresentFrameOf(screen);
            screen.QuitScreenLoop();
            m_Popup->QuitScreenLoop();
        }
    }
    std::vector<float> openedAfter;

private:
    zyn::Screen * m_Popup = nullptr;
    float m_Start = 0.0f;
};

class ToolIngamePopupTest : public zyn::test::PopupWindowTest<zyn::test::GameStateFixture> {
protected:
    void SetUp() override
    {
        zyn::test::LocationDataFolder & files = data.data;
        files.WriteProjectSettings(c_Tools + zyn::test::ToolPopupsXml() + "<Screens>" + zyn::test::TutorialPopupXml() +
                                   "</Screens>");
        files.WriteDocument("xml/framework.xml", c_Framework);
        files.Write("xml/text_project.xml", zyn::test::TextDocument(zyn::test::GameUITextsXml()));
        zyn::test::WriteGameUIData(files);
        zyn::test::WriteTutorialPictures(files);
        state = &data.Build();
        PopupWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        templatePopup = new TutorialPopup(*context, zyn::ProgressInfo::NoProgress(),
                                          zyn::XmlPath("project/Screens/TutorialPopup"));
        GameExtraSettingsObserver::Instance().SetTutorialEnabled(false);
    }

    RefCounterPtr<ToolIngamePopup> Make(const std::string & tool)
    {
        return new ToolIngamePopup(templatePopup.Get(), *manager, *state, tool);
    }
    // Shown with the shade, clicking the buttons in order once the popup has been drawn.
    void Show(ToolIngamePopup & popup, const std::vector<std::string> & clicks)
    {
        zyn::test::PendingClicks pending;
        pending.script = script.get();
        for (const std::string & name : clicks) {
            pending.Queue(name);
        }
        popup.GetEvents().AddSink(pending);
        manager->ShowPopupModal(popup, true, 5.0);
        popup.GetEvents().RemoveSink(pending);
    }
    template <class T>
    static RefCounterPtr<T> Object(const ToolIngamePopup & popup, const std::string & name)
    {
        RefCounterPtr<T> object;
        popup.GetObjects().GetTypedObject(name, object);
        return object;
    }
    static zyn::Color BalanceColour(const ToolIngamePopup & popup)
    {
        return Object<zyn::TText>(popup, "CoinBalance")->GetText().GetColor();
    }

    GameState * state = nullptr;
    zyn::ScreenRefCounterPtr<TutorialPopup> templatePopup;
};

// A price of exactly the balance can be paid; paying it grays "Buy" and reddens the balance
// in the handling of that one click.
TEST_F(ToolIngamePopupTest, TheLastAffordableUnitCanBeBoughtAndThenBuyingStops)
{
    state->ChangeCoins(100);
    const RefCounterPtr<ToolIngamePopup> popup = Make("tool_5");
    const RefCounterPtr<zyn::TButton> buy = Object<zyn::TButton>(*popup, "Buy");
    EXPECT_EQ(popup->GetPrice(), 100);
    EXPECT_FALSE(buy->IsGrayed());
    EXPECT_EQ(BalanceColour(*popup), zyn::Color::White());
    EXPECT_EQ(Object<zyn::TText>(*popup, "ToolCost")->GetText().GetText(), "100");

    bool grayedAfterClick = false;
    zyn::Color colourAfterClick;
    struct ClickWatch : zyn::TButtonEventSink {
        std::function<void()> then;
        void OnButtonClick(zyn::TButton &) override { then(); }
    } watch;
    watch.then = [&] {
        grayedAfterClick = buy->IsGrayed();
        colourAfterClick = BalanceColour(*popup);
    };
    buy->AddSink(watch);
    Show(*popup, {"Buy", "Close"});
    buy->RemoveSink(watch);
    EXPECT_EQ(popup->GetModalResult().GetCode(), zyn::e_ModalResult::Cancel);
    EXPECT_TRUE(grayedAfterClick);
    EXPECT_EQ(colourAfterClick, zyn::Color(255, 0, 0, 255));
    EXPECT_EQ(state->GetCoinBalance(), 0);
    EXPECT_EQ(Object<zyn::TText>(*popup, "ToolAmount")->GetText().GetText(), "1");
    EXPECT_EQ(Object<zyn::TText>(*popup, "ToolAmount")->GetText().GetColor(), zyn::Color(0, 255, 0, 255));
    EXPECT_EQ(Object<zyn::TText>(*popup, "CoinBalance")->GetText().GetText(), "0");
}

TEST_F(ToolIngamePopupTest, AClickOnTheGrayedBuyAsksForMoreCoins)
{
    state->ChangeCoins(50);
    const RefCounterPtr<ToolIngamePopup> popup = Make("tool_5");
    ASSERT_TRUE(Object<zyn::TButton>(*popup, "Buy")->IsGrayed());
    script->Then([](zyn::Screen &) {});
    script->Then([&](zyn::Screen &) {
        script->Press(SDL_SCANCODE_RETURN);
        popup->QuitScreenLoop(zyn::ModalResult("done"));
    });
    Show(*popup, {"Buy"});
    EXPECT_EQ(popup->GetModalResult(), std::string("done"));
    EXPECT_THAT(script->Opened(), ElementsAre("TarnelCore::ToolIngamePopup", "message:More coins"));
    EXPECT_EQ(state->GetCoinBalance(), 50);
}

// The tool that the manager does not know has the price 0: it cannot be bought.
TEST_F(ToolIngamePopupTest, AnUnknownToolCostsNothingAndCannotBeBought)
{
    state->ChangeCoins(50);
    const RefCounterPtr<ToolIngamePopup> popup = Make("tool_9");
    EXPECT_EQ(popup->GetPrice(), 0);
    EXPECT_EQ(Object<zyn::TText>(*popup, "ToolCost")->GetText().GetText(), "0");
    EXPECT_TRUE(Object<zyn::TButton>(*popup, "Buy")->IsGrayed());
    EXPECT_EQ(BalanceColour(*popup), zyn::Color::White());
}

TEST_F(ToolIngamePopupTest, TheBuyingTutorialWaitsASecondAndOnlyForTheBomb)
{
    GameExtraSettingsObserver::Instance().SetTutorialEnabled(true);
    state->ChangeCoins(500);
    TutorialClock clock;
    manager->GetScreenEvents().AddSink(clock);
    const RefCounterPtr<ToolIngamePopup> other = Make("tool_1");
    manager->ShowPopupModal(*other, true, 2.0);
    EXPECT_TRUE(clock.openedAfter.empty());
    EXPECT_FALSE(state->GetStateFlag("tutorial_buytool2_shown"));

    const RefCounterPtr<ToolIngamePopup> bomb = Make("tool_5");
    manager->ShowPopupModal(*bomb, true, 5.0);
    manager->GetScreenEvents().RemoveSink(clock);
    ASSERT_EQ(clock.openedAfter.size(), 1u);
    EXPECT_GE(clock.openedAfter[0], 1.0f);
    EXPECT_TRUE(state->GetStateFlag("tutorial_buytool2_shown"));
}

// Lets the first tip over the tool popup stand for frames of its own loop and then ends it and
// the popup; counts the tips that open, and ends a second one at once.
class TipOverThePopup : public zyn::ScreenEventSink {
public:
    void OnInitScreenLoop(zyn::Screen & screen, bool) override
    {
        if (dynamic_cast<ToolIngamePopup *>(&screen)) {
            m_Popup = &screen;
        } else if (dynamic_cast<TutorialPopup *>(&screen) && ++opened > 1) {
            // Switched off, the tips stop coming, and the loops nested so far end.
            GameExtraSettingsObserver::Instance().SetTutorialEnabled(false);
            screen.QuitScreenLoop();
        } else if (dynamic_cast<TutorialPopup *>(&screen)) {
            screen.GetEvents().AddSink(*this);
        }
    }
    void OnScreenCalcScene(zyn::Screen & screen, float) override
    {
        if (!dynamic_cast<TutorialPopup *>(&screen) || ++m_TipFrames < 10) {
            return;
        }
        screen.GetEvents().RemoveSink(*this);
        screen.QuitScreenLoop();
        m_Popup->QuitScreenLoop();
    }
    int opened = 0;

private:
    zyn::Screen * m_Popup = nullptr;
    int m_TipFrames = 0;
};

// The buying tip counts as shown only once a presented frame showed it, and the tool popup
// goes on calculating under the tip's loop: in the tip's first frame, before any of it is
// presented, the popup does not offer it again. The tip opens once and is shown.
TEST_F(ToolIngamePopupTest, TheToolPopupUnderItsBuyingTipDoesNotOfferItAgain)
{
    GameExtraSettingsObserver::Instance().SetTutorialEnabled(true);
    state->ChangeCoins(500);
    TipOverThePopup tip;
    manager->GetScreenEvents().AddSink(tip);
    const RefCounterPtr<ToolIngamePopup> bomb = Make("tool_5");
    manager->ShowPopupModal(*bomb, true, 5.0);
    manager->GetScreenEvents().RemoveSink(tip);
    EXPECT_EQ(tip.opened, 1);
    EXPECT_TRUE(state->GetStateFlag("tutorial_buytool2_shown"));
}

// Ends the tool popup's loop with the first tip over it, after the tip's first frame, noting
// the tip's text.
class FirstTipOverThePopup : public zyn::ScreenEventSink {
public:
    void OnInitScreenLoop(zyn::Screen & screen, bool) override
    {
        if (dynamic_cast<ToolIngamePopup *>(&screen)) {
            m_Popup = &screen;
        } else if (auto * tip = dynamic_cast<TutorialPopup *>(&screen)) {
            shown.push_back(zyn::test::EndTipInItsFirstFrame(*tip, frame));
            m_Popup->QuitScreenLoop();
        }
    }
    zyn::test::e_TipFrame frame = zyn::test::e_TipFrame::Presented;
    std::vector<std::string> shown;

private:
    zyn::Screen * m_Popup = nullptr;
};

// The in-game interface as far as the tools ask for it while their popup is open: with it a
// tool held can be applied, so that the popup offers "Use". Nothing is drawn.
class ToolsWithoutEffects : public GameToolUI, public GameToolPanel {
public:
    explicit ToolsWithoutEffects(zyn::Screen & screen) : m_Screen(screen) {}
    zyn::Screen & GetToolScreen() override { return m_Screen; }
    GameToolPanel & GetToolPanel() override { return *this; }
    void AddTransientObject(zyn::TObject &) override {}
    void CreateHintEffect(LocObject &, RefCounterPtr<LocHintEffect> &, const std::string &) override {}
    void SetToolActive(const std::string &, bool) override {}
    void StartToolTrail(const std::string &) override {}
    void SetTimeBarElementVisible(const std::string &, bool) override {}

private:
    zyn::Screen & m_Screen;
};

// Each tip of the tool popup, taken by the game's end in the very frame that first draws it,
// was seen by no player: its flag stays unset, and when the game runs again the tip comes
// again, and a presented frame that shows it sets its flag. The buying tip comes by itself
// to a player without the tool; the using tip, to one who has learnt buying, once the click
// on "Buy" has bought one.
TEST_F(ToolIngamePopupTest, ATipClosedWithTheGameInItsFirstFrameComesAtTheNextStart)
{
    GameExtraSettingsObserver::Instance().SetTutorialEnabled(true);
    state->ChangeCoins(1000);
    FirstTipOverThePopup tip;
    manager->GetScreenEvents().AddSink(tip);
    const RefCounterPtr<ToolsWithoutEffects> tools(new ToolsWithoutEffects(*templatePopup));
    state->GetToolManager().SetUserInterface(tools.Get());
    const struct {
        const char * id;
        bool buyingLearnt;
        std::vector<std::string> clicks;
    } tips[] = {{"tutorial_buytool2", false, {}}, {"tutorial_usetool", true, {"Buy"}}};
    for (const auto & row : tips) {
        const std::string flag = std::string(row.id) + "_shown";
        for (const bool closeTheGame : {true, false}) {
            SCOPED_TRACE(std::string(row.id) + (closeTheGame ? ", closing the game" : ", presented"));
            state->SetStateFlag("tutorial_buytool2_shown", row.buyingLearnt);
            tip.frame = closeTheGame ? zyn::test::e_TipFrame::ClosesTheGame : zyn::test::e_TipFrame::Presented;
            tip.shown.clear();
            const RefCounterPtr<ToolIngamePopup> bomb = Make("tool_5");
            Show(*bomb, row.clicks);
            EXPECT_THAT(tip.shown, ElementsAre(row.id));
            EXPECT_EQ(state->GetStateFlag(flag), !closeTheGame);
            EXPECT_EQ(context->IsGameLoopRunning(), !closeTheGame);
            context->RestartGameLoop();
        }
    }
    state->GetToolManager().SetUserInterface(nullptr);
    manager->GetScreenEvents().RemoveSink(tip);
}

// Text areas are blanked in both pictures: the fonts are not ImageMagick's.
TEST_F(ToolIngamePopupTest, TheScreenshotShowsTheIconAndButtonsWhereDescribed)
{
    state->ChangeCoins(100);
    const RefCounterPtr<ToolIngamePopup> popup = Make("tool_5");
    popup->SetActive(true);
    zyn::test::TempFolder folder;
    const std::string shot = folder / "shot.png";
    const std::string blanked = folder / "blanked.png";
    const std::string expected = folder / "expected.png";
    zyn::test::SaveScreenshot(GL(), *popup, 640, 480, shot);
    const std::string blank = " -fill black -draw 'rectangle 230,150 429,194' -draw 'rectangle 180,210 379,279'";
    ASSERT_EQ(zyn::test::RunCommand("convert " + zyn::test::QuoteForShell(shot) + blank + " " +
                                    zyn::test::QuoteForShell(blanked)),
              0);
    const std::string compose =
        "convert -size 640x480 xc:black"
        " -fill 'rgb(0,0,200)' -draw 'rectangle 180,150 211,181'"
        " -fill 'rgb(160,0,0)' -draw 'rectangle 190,300 239,319' -draw 'rectangle 400,300 449,319'"
        " -fill 'rgb(0,160,0)' -draw 'rectangle 290,290 339,319' " +
        zyn::test::QuoteForShell(expected);
    ASSERT_EQ(zyn::test::RunCommand(compose), 0);
    EXPECT_EQ(zyn::test::CountDifferentPixels(blanked, expected), 0);
}

} // namespace
} // namespace TarnelCore
