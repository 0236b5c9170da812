// The engine's standard high-score screen built from the demonstration game's data, which the
// game's menu does not lead to: one frame of it drawn in each language, its texts read as a
// scripted run of the game records them for a picture.
#include "engine/platform/RunHook.h"
#include "engine/resources/Locale.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/standard_screens/HighScoresScreen.h"
#include "engine/standard_screens/StandardScreens.h"

#include "support/BuildFolder.h"
#include "support/GLSetup.h"
#include "support/ScopedDataLocation.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/TextLines.h"
#include "support/TwoLanguages.h"
#include "support/UnreadableLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

class BrimHighScoresScreenTest : public ::testing::TestWithParam<const char *> {
protected:
    BrimHighScoresScreenTest()
    {
        ResourceLoader::Instance().SetDataDirectory((test::BuildFolder() / "brimdata").string());
        test::TwoLanguages languages;
        Locale::Instance().LoadLocale(languages);
        Locale::Instance().SetLanguageId(GetParam(), false);
    }
    ~BrimHighScoresScreenTest() override
    {
        if (m_pManager) {
            m_pManager->ReleaseScreens();
        }
        ResourceLoader::Instance().SetDataDirectory(std::string());
    }

    // The texts that one frame of the screen drew, one a line in the order they were drawn:
    // the record that a scripted run writes beside the picture of a "shot" line.
    std::string DrawnTexts(Screen & screen)
    {
        test::WriteFileBytes(m_Frames / "script.txt", "1 shot scores\n2 shot never\n");
        {
            const test::ScopedEnvironment folder("VELMO_FRAMES_DIR", m_Frames.Path().c_str());
            const test::ScopedEnvironment script("VELMO_INPUT_SCRIPT", (m_Frames / "script.txt").c_str());
            impl::RunHook::Start();
        }
        screen.CalcScene();
        m_GL.Frame([&screen] { screen.RenderScene(); });
        // Without the variables the run has no hook again.
        impl::RunHook::Start();
        return test::ReadWholeFile(m_Frames / "scores.txt");
    }

    // Declared first: it starts the engine's singletons afresh.
    test::ScopedDataLocation m_Location{false};
    test::TempFolder m_Frames;
    test::GLSetup m_GL{PointT<int>(800, 600)};
    RefCounterPtr<GameContext> m_pContext;
    RefCounterPtr<ScreenManager> m_pManager;
};

// The rows of the table filled with the data's default names and scores, and the button that
// closes the screen: none shows a missing text's key or an identifier, and the button speaks
// the language.
TEST_P(BrimHighScoresScreenTest, TheTableShowsNoKeyNorIdentifier)
{
    VELMO_REQUIRE_GL(m_GL);
    m_pContext = new GameContext(*m_GL.renderer);
    m_pManager = new ScreenManager(*m_pContext, nullptr);
    ScreenRefCounterPtr<HighScoresScreen> screen;
    ASSERT_TRUE(m_pManager->GetStandardScreens().GetScreen(e_StandardScreenType::HighScores, screen));
    screen->InitScreenLoop(false);
    const std::string texts = DrawnTexts(*screen);
    screen->QuitScreenLoop();

    EXPECT_THAT(test::UnreadableLines(texts), ::testing::IsEmpty()) << texts;
    // Every row has its rank, a name of the data's own and its score written as the language
    // writes numbers, each a text of its own: a rank is a whole text, never part of a score.
    EXPECT_EQ(texts.find("Default"), std::string::npos) << texts;
    const bool german = std::string(GetParam()) == "DE";
    const char * const names[] = {"Ada", "Ben", "Cid", "Dot", "Eve", "Fay", "Gus", "Hal", "Ivy", "Jon"};
    std::vector<std::string> table;
    for (int rank = 1; rank <= 10; ++rank) {
        const int score = 100 * (11 - rank);
        table.push_back(std::to_string(rank));
        table.push_back(names[rank - 1]);
        table.push_back(score < 1000 ? std::to_string(score) : german ? "1.000" : "1,000");
    }
    table.push_back(german ? "Schließen" : "Close");
    EXPECT_THAT(test::TextLines(texts), ::testing::IsSupersetOf(table)) << texts;
}

INSTANTIATE_TEST_SUITE_P(Languages, BrimHighScoresScreenTest, ::testing::Values("EN", "DE"));

} // namespace
} // namespace zyn
