#include "engine/resources/Locale.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/standard_screens/HighScoresRegistrator.h"
#include "engine/standard_screens/HighScoresScreen.h"
#include "engine/standard_screens/StandardScreens.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/SkipGuards.h"
#include "support/StandardScreenData.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "support/ThrownMessage.h"
#include "support/TwoLanguages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zyn {
namespace {

using test::QuoteForShell;
using Texts = std::vector<std::string>;

const PointT<int> c_WindowSize(400, 300);

// Calls its step with the number of each frame of the screen it listens to.
class FrameSteps : public ScreenEventSink {
public:
    explicit FrameSteps(std::function<void(int)> step) : m_Step(std::move(step)) {}
    void OnScreenCalcScene(Screen &, float) override { m_Step(++frames); }

    int frames = 0;

private:
    std::function<void(int)> m_Step;
};

// The standard high-scores screen of the tests' game data (framework/Screens/HighScores): ten
// rows of one points column from y 20 down in steps of 24, defaults 1000, 900, ... 100, named
// Ada, Ben, Cid, Dot and Eve in English, Adele and Bernd in German.
class HighScoresScreenTest : public testing::Test {
protected:
    HighScoresScreenTest()
    {
        // Glyphs that differ, so that a screenshot shows which texts stand where.
        test::WritePatternFont(m_Game.data, "gfx/fonts/Fixed", test::PrintableAscii());
        test::TwoLanguages languages;
        Locale::Instance().LoadLocale(languages);
        Locale::Instance().SetLanguageId("EN", false);
    }
    ~HighScoresScreenTest() override
    {
        if (m_pManager) {
            m_pManager->ReleaseScreens();
        }
        Locale::Instance().SetLanguageId("EN", false);
    }

    void EditDescription(const std::string & from, const std::string & to) const
    {
        m_Game.Edit("xml/framework.xml", from, to);
    }

    // Stores the records through the engine, as a game would.
    static void Store(const std::vector<ScoreRecord> & records)
    {
        DefaultPlayerDataStorage().Remove("HighScores");
        const HighScoresRegistrator registrator;
        for (const ScoreRecord & record : records) {
            registrator.AddNewRecord(record);
        }
    }

    bool StartGL()
    {
        if (!test::HasDisplay()) {
            return false;
        }
        m_pDisplay.reset(new test::ExclusiveDisplay());
        m_pGL.reset(new test::GLSetup(c_WindowSize, false));
        if (!m_pGL->IsReady()) {
            return false;
        }
        m_pContext = new GameContext(*m_pGL->renderer);
        m_pManager = new ScreenManager(*m_pContext, nullptr);
        return true;
    }

    // A new screen from the standard screens, built from the description as it is now.
    RefCounterPtr<HighScoresScreen> MakeScreen() const
    {
        StandardScreens & screens = m_pManager->GetStandardScreens();
        screens.ClearCachedScreens();
        ScreenRefCounterPtr<HighScoresScreen> screen;
        EXPECT_TRUE(screens.GetScreen(e_StandardScreenType::HighScores, screen));
        return screen.Get();
    }

    // The texts of the objects of that name, in the order of the object list.
    static Texts Column(const TScreen & screen, const std::string & name)
    {
        Texts texts;
        for (const RefCounterPtr<TObjectBase> & object : screen.GetObjects().GetObjectVector()) {
            const TText * text = dynamic_cast<const TText *>(object.Get());
            if (text && text->GetObjectName() == name) {
                texts.push_back(text->GetText().GetText());
            }
        }
        return texts;
    }

    // Runs the screen as the main screen, with the step called in every frame, until its loop
    // ends or two seconds pass; the number of frames it ran.
    int RunLoop(HighScoresScreen & screen, const std::function<void(int)> & step)
    {
        FrameSteps steps(step);
        screen.GetEvents().AddSink(steps);
        m_pManager->ShowMainScreen(screen, true, test::HangGuardSeconds(2.0));
        screen.GetEvents().RemoveSink(steps);
        return steps.frames;
    }

    // One frame of the screen, read back from the window as an RGBA file.
    void Shoot(Screen & screen, const std::string & path) const
    {
        screen.CalcScene();
        const RefCounterPtr<Image> shot = m_pGL->Frame([&] { screen.RenderScene(); });
        test::WriteFileBytes(path, std::string(reinterpret_cast<const char *>(shot->GetPixels()), shot->GetPixelsBufferSize()));
    }

    // Declared first: it starts the engine's singletons afresh.
    test::StandardScreenData m_Game;
    std::unique_ptr<test::ExclusiveDisplay> m_pDisplay;
    std::unique_ptr<test::GLSetup> m_pGL;
    RefCounterPtr<GameContext> m_pContext;
    RefCounterPtr<ScreenManager> m_pManager;
};

#define VELMO_START_GL()                                                                           \
    if (!StartGL()) {                                                                              \
        GTEST_SKIP() << "no X display with OpenGL";                                                \
    }

TEST_F(HighScoresScreenTest, EmptyRowsAreFilledWithDefaultRecordsRankedAmongTheStoredOnes)
{
    VELMO_START_GL();
    const std::string player = PlayerManager::Instance().GetDefaultPlayer().GetName();
    Store({ScoreRecord("Xia", {3000}), ScoreRecord("Yul", {5000}), ScoreRecord("Zed", {4000})});
    RefCounterPtr<HighScoresScreen> screen = MakeScreen();
    screen->InitScreenLoop(false);
    EXPECT_EQ(Column(*screen, "Positions"), (Texts{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    // Names 6 and 7 have no text: the default player's name stands in.
    EXPECT_EQ(Column(*screen, "Names"), (Texts{"Yul", "Zed", "Xia", "Ada", "Ben", "Cid", "Dot", "Eve", player, player}));
    EXPECT_EQ(Column(*screen, "Values"),
              (Texts{"5 000", "4 000", "3 000", "1 000", "900", "800", "700", "600", "500", "400"}));
    screen->QuitScreenLoop();

    // Stored records between the defaults: the first seven defaults are offered, and one of
    // equal score stands above the stored record.
    Store({ScoreRecord("Xia", {950}), ScoreRecord("Yul", {700}), ScoreRecord("Zed", {10})});
    screen->InitScreenLoop(false);
    EXPECT_EQ(Column(*screen, "Names"), (Texts{"Ada", "Xia", "Ben", "Cid", "Dot", "Yul", "Eve", player, player, "Zed"}));
    EXPECT_EQ(Column(*screen, "Values"),
              (Texts{"1 000", "950", "900", "800", "700", "700", "600", "500", "400", "10"}));
    // Nothing of the defaults is saved.
    RefCounterPtr<HighScoresTable> stored;
    HighScoresRegistrator().GetHighScoresTable(stored);
    EXPECT_EQ(stored->GetRecordCount(), 3u);

    // A screen rebuilt while its loop runs shows the table at once, not the description's texts.
    ScreenRefCounterPtr<HighScoresScreen> held(screen.Get());
    screen->Recreate(ProgressInfo::NoProgress());
    ASSERT_NE(held.Get(), screen.Get());
    EXPECT_TRUE(held->IsScreenLoopRunning());
    EXPECT_EQ(Column(*held, "Names")[1], "Xia");
    held->QuitScreenLoop();
}

TEST_F(HighScoresScreenTest, RowsStepDownFromTheDescribedFirstRow)
{
    VELMO_START_GL();
    EditDescription("<Type>points</Type>", "<Type>seconds, points</Type>");
    EditDescription("<TableSize>10</TableSize>", "<TableSize>3</TableSize>");
    EditDescription("<OffsetPoints>24</OffsetPoints>", "<OffsetPoints>30</OffsetPoints>");
    // Two columns need "Values1".
    EXPECT_THAT(test::ThrownMessage([&] { MakeScreen(); }),
                ::testing::StartsWith("T-object was not found: check the object name and type. ObjectName = Values1 "
                                      "(class zyn::TText). It is missing from framework/Screens/HighScores ("));

    EditDescription("</Values>", "</Values><Values1><Position>abs 300, abs 22</Position></Values1>");
    RefCounterPtr<HighScoresScreen> screen = MakeScreen();
    Texts placed;
    for (const RefCounterPtr<TObjectBase> & object : screen->GetObjects().GetObjectVector()) {
        const TText * text = dynamic_cast<const TText *>(object.Get());
        if (text) {
            const PointT<float> position = text->GetText().Placement().GetPosition(false);
            placed.push_back(text->GetObjectName() + " " + std::to_string(static_cast<int>(position.x)) + "," +
                             std::to_string(static_cast<int>(position.y)));
        }
    }
    // The names step by "OffsetPositions"; the rows stand after the other objects.
    EXPECT_EQ(placed, (Texts{"Positions 20,20", "Positions 20,44", "Positions 20,68", "Names 60,20", "Names 60,44",
                             "Names 60,68", "Values 230,20", "Values 230,50", "Values 230,80", "Values1 300,22",
                             "Values1 300,52", "Values1 300,82"}));
    ASSERT_EQ(screen->GetObjects().GetObjectVector().size(), 13u);
    EXPECT_EQ(screen->GetObjects().GetObjectVector().front()->GetObjectName(), "Close");
}

TEST_F(HighScoresScreenTest, WithoutOffsetPositionsTheScreenIsNotBuilt)
{
    VELMO_START_GL();
    EditDescription("<OffsetPositions>24</OffsetPositions>", "<OffsetNames>24</OffsetNames>");
    EXPECT_EQ(test::ThrownMessage([&] { MakeScreen(); }),
              "XML node error: framework/Screens/HighScores. Missing or invalid child: OffsetPositions");
}

TEST_F(HighScoresScreenTest, EscapeAndCloseEndTheLoopOtherKeysAndButtonsDoNot)
{
    VELMO_START_GL();
    EditDescription("<Close>", "<Other><Source>gfx/buttons/ok</Source><Position>abs 200, abs 260</Position></Other><Close>");
    RefCounterPtr<HighScoresScreen> screen = MakeScreen();
    KeyboardInput & keys = m_pGL->window->GetKeyboardInput();
    MouseInput & mouse = m_pGL->window->GetMouseInput();
    const auto click = [&mouse](int x, int y) {
        const bool released[MouseInput::c_ButtonCount] = {false, false, false};
        mouse.FireMouseEnter(PointT<int>(x, y), released);
        mouse.FireMouseMove(PointT<int>(x, y));
        mouse.FireMouseButtonDown(e_MouseButton::Left);
        mouse.FireMouseButtonUp(e_MouseButton::Left);
    };

    EXPECT_EQ(RunLoop(*screen, [&](int frame) {
                  if (frame == 3) {
                      keys.FireKeyDown(e_Key::Space, false);
                      keys.FireKeyDown(e_Key::Return, false);
                      click(240, 275);
                  }
                  if (frame == 5) {
                      keys.FireKeyDown(e_Key::Escape, false);
                  }
              }),
              5);
    EXPECT_FALSE(screen->IsScreenLoopRunning());

    EXPECT_EQ(RunLoop(*screen, [&](int frame) {
                  if (frame == 4) {
                      click(340, 275);
                  }
              }),
              4);
    EXPECT_FALSE(screen->IsScreenLoopRunning());
}

TEST_F(HighScoresScreenTest, ALanguageKeptForGoodRenamesTheDefaultRows)
{
    VELMO_START_GL();
    RefCounterPtr<HighScoresScreen> screen = MakeScreen();
    screen->InitScreenLoop(false);
    EXPECT_EQ(Column(*screen, "Names")[0], "Ada");
    screen->QuitScreenLoop();

    // A language only tried changes nothing; one kept shows at the next loop start.
    Locale::Instance().SetLanguageId("DE", true);
    screen->InitScreenLoop(false);
    EXPECT_EQ(Column(*screen, "Names")[0], "Ada");
    screen->QuitScreenLoop();
    Locale::Instance().ApplyTemporaryLanguage(false);
    EXPECT_EQ(Column(*screen, "Names")[0], "Ada");
    screen->InitScreenLoop(false);
    const std::string player = PlayerManager::Instance().GetDefaultPlayer().GetName();
    // Cid has no German text.
    EXPECT_EQ(Column(*screen, "Names"),
              (Texts{"Adele", "Bernd", player, player, player, player, player, player, player, player}));
    screen->QuitScreenLoop();
}

// The reference: a screen of the same background and button whose thirty texts are written
// out one by one where the rows should stand, each showing what its row should show.
std::string ReferenceDescription(const std::string & screen, const Texts & names, const Texts & values)
{
    std::string texts;
    for (std::size_t row = 0; row < names.size(); ++row) {
        const std::string y = "abs " + std::to_string(20 + 24 * row) + "</Position>";
        const std::string n = std::to_string(row + 1);
        texts += "<R" + n + "><Position>abs 20, " + y + "<Text>" + n + "</Text></R" + n + ">";
        texts += "<N" + n + "><Position>abs 60, " + y + "<Text>" + names[row] + "</Text></N" + n + ">";
        texts += "<V" + n + "><Position>abs 230, " + y + "<Text>" + values[row] + "</Text></V" + n + ">";
    }
    return "<" + screen + "><BackgroundColor>203040</BackgroundColor><TObjects><TText>"
           "<TText><Source>gfx/fonts/Fixed</Source><WordWrap>0</WordWrap><Width>150</Width><Height>20</Height></TText>" +
           texts + "</TText><TButton><Close><Source>gfx/buttons/cancel</Source><Position>abs 300, abs 260</Position>"
                   "</Close></TButton></TObjects></" + screen + ">";
}

TEST_F(HighScoresScreenTest, AScreenshotMatchesTheRowsWrittenOutByHand)
{
    VELMO_START_GL();
    ASSERT_EQ(PlayerManager::Instance().GetDefaultPlayer().GetName(), "Default");
    const Texts names{"Yul", "Ada", "Ben", "Cid", "Dot", "Eve", "Zed", "Default", "Default", "Xia"};
    const Texts values{"5 000", "1 000", "900", "800", "700", "600", "550", "500", "400", "12"};
    // The second reference swaps two names of one length: the glyphs tell them apart.
    Texts swapped = names;
    std::swap(swapped[2], swapped[3]);
    m_Game.data.Write("xml/reference.xml", "<reference>" + ReferenceDescription("Reference", names, values) +
                                               ReferenceDescription("Swapped", swapped, values) + "</reference>");
    Store({ScoreRecord("Xia", {12}), ScoreRecord("Yul", {5000}), ScoreRecord("Zed", {550})});

    test::TempFolder folder;
    RefCounterPtr<HighScoresScreen> screen = MakeScreen();
    screen->InitScreenLoop(false);
    Shoot(*screen, folder / "scores.rgba");
    for (const char * name : {"Reference", "Swapped"}) {
        RefCounterPtr<TScreen> reference(new TScreen(*m_pContext, ProgressInfo::NoProgress(),
            TScreenSettings(XmlPath("reference/" + std::string(name)), e_TScreenType::Screen, nullptr)));
        Shoot(*reference, folder / (std::string(name) + ".rgba"));
    }

    const std::string size = "-size " + std::to_string(c_WindowSize.x) + "x" + std::to_string(c_WindowSize.y) + " -depth 8 ";
    for (const std::string name : {"scores", "Reference", "Swapped"}) {
        ASSERT_EQ(test::RunCommand("convert " + size + "rgba:" + QuoteForShell(folder / (name + ".rgba")) +
                                   " -alpha off " + QuoteForShell(folder / (name + ".png"))),
                  0);
    }
    // compare writes the number of differing pixels to standard error.
    const auto differing = [&](const std::string & a, const std::string & b) {
        return test::CommandOutput("compare -metric AE -fuzz 2% " + QuoteForShell(folder / a) + " " +
                                   QuoteForShell(folder / b) + " null: 2>&1");
    };
    EXPECT_EQ(differing("scores.png", "Reference.png"), "0");
    EXPECT_GT(std::stoi(differing("scores.png", "Swapped.png")), 20);
    // The texts are there to be compared: a frame of the background alone differs widely.
    ASSERT_EQ(test::RunCommand("convert -size 400x300 xc:'#203040' " + QuoteForShell(folder / "empty.png")), 0);
    EXPECT_GT(std::stoi(differing("scores.png", "empty.png")), 2000);
}

} // namespace
} // namespace zyn
