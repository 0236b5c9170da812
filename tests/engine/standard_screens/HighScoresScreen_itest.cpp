#include "engine/resources/Locale.h"
#include "engine/resources/PlayerManager.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/FileSystem.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/standard_screens/HighScoresRegistrator.h"
#include "engine/standard_screens/HighScoresScreen.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/GameDataFolder.h"
#include "support/OutsideTools.h"
#include "support/ScopedDataLocation.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "support/ThrownMessage.h"
#include "support/TwoLanguages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace zyn {
namespace {

using test::QuoteForShell;

const PointT<int> c_WindowSize(400, 300);

// The screen with the settings keys and further texts; row 1 stands at y 20.
std::string HighScoresDescription(const std::string & keys, const std::string & texts)
{
    return R"(<Screens><HighScores>
      <BackgroundColor>203040</BackgroundColor>)" +
           keys + R"(
      <DefaultValues>
        <Value1>1000</Value1><Value2>900</Value2><Value3>800</Value3><Value4>700</Value4><Value5>600</Value5>
        <Value6>500</Value6><Value7>400</Value7><Value8>300</Value8><Value9>200</Value9><Value10>100</Value10>
      </DefaultValues>
      <TObjects>
        <TText>
          <TText><Source>gfx/fonts/Fixed</Source><WordWrap>0</WordWrap><Width>150</Width><Height>20</Height></TText>
          <Positions><Position>abs 20, abs 20</Position><Text>#</Text></Positions>
          <Names><Position>abs 60, abs 20</Position><Text>name</Text></Names>
          <Values><Position>abs 230, abs 20</Position><Text>score</Text></Values>)" +
           texts + R"(
        </TText>
        <TButton>
          <TButton><SourceMask>rect:40, 20</SourceMask></TButton>
          <Other><Position>abs 280, abs 270</Position></Other>
          <Close><Position>abs 340, abs 270</Position></Close>
        </TButton>
      </TObjects>
    </HighScores></Screens>)";
}

const char c_TenRows[] =
    "<Type>points</Type><TableSize>10</TableSize><OffsetPositions>24</OffsetPositions><OffsetPoints>24</OffsetPoints>";

// Names 1 to 5 have texts; 6 and beyond fall back to the default player's name.
const char c_Texts[] = "<Screens><HighScores><DefaultNames>"
                       "<Name1><EN>Ada</EN><DE>Adele</DE></Name1><Name2><EN>Ben</EN><DE>Bernd</DE></Name2>"
                       "<Name3><EN>Cid</EN></Name3><Name4><EN>Dot</EN></Name4><Name5><EN>Eve</EN></Name5>"
                       "</DefaultNames></HighScores></Screens>";

// Calls its step with the number of each frame of the screen it listens to.
class FrameSteps : public ScreenEventSink {
public:
    explicit FrameSteps(std::function<void(int)> step) : m_Step(std::move(step)) {}
    void OnScreenCalcScene(Screen &, float) override { m_Step(++frames); }

    int frames = 0;

private:
    std::function<void(int)> m_Step;
};

class HighScoresScreenTest : public testing::Test {
protected:
    ~HighScoresScreenTest() override
    {
        if (m_pManager) {
            m_pManager->ReleaseScreens();
        }
        Locale::Instance().SetLanguageId("EN", false);
    }

    HighScoresScreenTest()
    {
        WriteFramework(c_TenRows);
        m_Data.Write("xml/text_framework.xml", test::TextDocument(c_Texts));
        test::WritePatternFont(m_Data, "gfx/fonts/Fixed", test::PrintableAscii());
        test::TwoLanguages languages;
        Locale::Instance().LoadLocale(languages);
        Locale::Instance().SetLanguageId("EN", false);
    }

    void WriteFramework(const std::string & keys, const std::string & texts = std::string())
    {
        m_Data.Write("xml/framework.xml", "<framework>" + HighScoresDescription(keys, texts) + "</framework>");
        ResourceLoader::Instance().ClearCache();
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
        if (!std::getenv("DISPLAY")) {
            return false;
        }
        m_pDisplay.reset(new test::ExclusiveDisplay());
        m_pGL.reset(new test::GLSetup(c_WindowSize, false));
        if (!m_pGL->IsReady()) {
            return false;
        }
        m_pContext = new GameContext(*m_pGL->renderer);
        return true;
    }

    RefCounterPtr<HighScoresScreen> MakeScreen() const
    {
        return new HighScoresScreen(*m_pContext, ProgressInfo::NoProgress(), XmlPath("framework/Screens/HighScores"));
    }

    // The texts of the objects of that name, in the order of the object list.
    static std::vector<std::string> Column(const TScreen & screen, const std::string & name)
    {
        std::vector<std::string> texts;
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
        if (!m_pManager) {
            m_pManager = new ScreenManager(*m_pContext, nullptr);
        }
        FrameSteps steps(step);
        screen.GetEvents().AddSink(steps);
        m_pManager->ShowMainScreen(screen, true, 2.0);
        screen.GetEvents().RemoveSink(steps);
        return steps.frames;
    }

    // One frame of the screen, read back from the window as an RGBA file.
    void Shoot(Screen & screen, const std::string & path) const
    {
        screen.CalcScene();
        ASSERT_TRUE(m_pGL->renderer->BeginScene());
        m_pGL->renderer->Clear(Color(0, 0, 0, 255));
        screen.RenderScene();
        m_pGL->renderer->EndScene();
        RefCounterPtr<Image> shot;
        m_pGL->ReadScreen(shot);
        m_pGL->renderer->Display();
        test::WriteFileBytes(path, std::string(reinterpret_cast<const char *>(shot->GetPixels()), shot->GetPixelsBufferSize()));
    }

    // Declared first: it starts the engine's singletons afresh.
    test::GameDataFolder m_Data;
    std::unique_ptr<test::ExclusiveDisplay> m_pDisplay;
    std::unique_ptr<test::GLSetup> m_pGL;
    RefCounterPtr<GameContext> m_pContext;
    RefCounterPtr<ScreenManager> m_pManager;
};

#define VELMO_START_GL()                                                                           \
    if (!StartGL()) {                                                                              \
        GTEST_SKIP() << "no X display with OpenGL";                                                \
    }

using Texts = std::vector<std::string>;

TEST_F(HighScoresScreenTest, EmptyRowsAreFilledWithDefaultRecordsRankedAmongTheStoredOnes)
{
    VELMO_START_GL();
    const std::string player = PlayerManager::Instance().GetDefaultPlayer().GetName();
    Store({ScoreRecord("Xia", {3000}), ScoreRecord("Yul", {5000}), ScoreRecord("Zed", {4000})});
    RefCounterPtr<HighScoresScreen> screen = MakeScreen();
    screen->InitScreenLoop(false);
    EXPECT_EQ(Column(*screen, "Positions"), (Texts{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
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
    screen->QuitScreenLoop();
}

TEST_F(HighScoresScreenTest, RowsStepDownFromTheDescribedFirstRow)
{
    VELMO_START_GL();
    const std::string keys = "<Type>seconds, points</Type><TableSize>3</TableSize>"
                             "<OffsetPositions>24</OffsetPositions><OffsetPoints>30</OffsetPoints>";
    WriteFramework(keys);
    // Two columns need "Values1".
    EXPECT_EQ(test::ThrownMessage([&] { MakeScreen(); }),
              "T-object was not found: check the object name and type. ObjectName = Values1 (class zyn::TText).");

    WriteFramework(keys, "<Values1><Position>abs 300, abs 22</Position></Values1>");
    RefCounterPtr<HighScoresScreen> screen = MakeScreen();
    std::vector<std::string> placed;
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
    EXPECT_EQ(screen->GetObjects().GetObjectVector().size(), 14u);
    EXPECT_EQ(screen->GetObjects().GetObjectVector()[1]->GetObjectName(), "Close");
}

TEST_F(HighScoresScreenTest, WithoutOffsetPositionsTheScreenIsNotBuilt)
{
    VELMO_START_GL();
    WriteFramework("<OffsetNames>24</OffsetNames>");
    EXPECT_EQ(test::ThrownMessage([&] { MakeScreen(); }),
              "XML node error: framework/Screens/HighScores. Missing or invalid child: OffsetPositions");
}

TEST_F(HighScoresScreenTest, EscapeAndCloseEndTheLoopOtherKeysAndButtonsDoNot)
{
    VELMO_START_GL();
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
                      click(290, 280);
                  }
                  if (frame == 5) {
                      keys.FireKeyDown(e_Key::Escape, false);
                  }
              }),
              5);
    EXPECT_FALSE(screen->IsScreenLoopRunning());

    EXPECT_EQ(RunLoop(*screen, [&](int frame) {
                  if (frame == 4) {
                      click(350, 280);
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
    // Cid has no German text: the default player's name stands in.
    EXPECT_EQ(Column(*screen, "Names"),
              (Texts{"Adele", "Bernd", player, player, player, player, player, player, player, player}));
    screen->QuitScreenLoop();
}

// The reference: a screen of the same background and button whose thirty texts are written
// out one by one where the rows should stand, each showing what its row should show.
std::string ReferenceDescription(const Texts & names, const Texts & values, const std::string & screen = "Reference")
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
           texts + "</TText></TObjects></" + screen + ">";
}

TEST_F(HighScoresScreenTest, AScreenshotMatchesTheRowsWrittenOutByHand)
{
    VELMO_START_GL();
    const Texts names{"Yul", "Ada", "Ben", "Cid", "Dot", "Eve", "Zed", "Default", "Default", "Xia"};
    const Texts values{"5 000", "1 000", "900", "800", "700", "600", "550", "500", "400", "12"};
    m_Data.Write("xml/framework.xml",
                 "<framework>" + HighScoresDescription(c_TenRows, std::string()) + "</framework>");
    // The second reference swaps two names of one length: the glyphs tell them apart.
    Texts swapped = names;
    std::swap(swapped[2], swapped[3]);
    m_Data.Write("xml/reference.xml", "<reference>" + ReferenceDescription(names, values) +
                                          ReferenceDescription(swapped, values, "Swapped") + "</reference>");
    ResourceLoader::Instance().ClearCache();
    ASSERT_EQ(PlayerManager::Instance().GetDefaultPlayer().GetName(), "Default");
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
    for (const char * name : {"scores", "Reference", "Swapped"}) {
        ASSERT_EQ(test::RunCommand("convert " + size + "rgba:" + QuoteForShell(folder / (std::string(name) + ".rgba")) +
                                   " -alpha off " + QuoteForShell(folder / (std::string(name) + ".png"))),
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
