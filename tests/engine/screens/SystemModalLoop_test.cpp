#include "engine/screens/SystemModalLoop.h"

#include "engine/runtime/PlatformServices.h"

#include "support/ScreenSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace zyn {
namespace {

using Call = impl::RecordingRenderer::e_Call;

// Set by the screen below; read by the platform's quit request while a test runs.
bool s_QuitRequested = false;

// A probe in whose calculations the game comes to its end: from the calculation numbered
// askedAt on the program is asked to end (a quit signal or the window's close that the
// messages have not taken yet), and at the one numbered endsAt the game's loop ends, as it
// does once the messages take the request.
class EndingScreen : public test::ProbeScreen {
public:
    EndingScreen(GameContext & context, int askedAt, int endsAt)
        : ProbeScreen(context, "ending"), m_AskedAt(askedAt), m_EndsAt(endsAt)
    {
    }

    void CalcScene() override
    {
        ProbeScreen::CalcScene();
        s_QuitRequested = GetCalcCount() >= m_AskedAt;
        if (GetCalcCount() == m_EndsAt) {
            GetContext().QuitGameLoop();
        }
    }

private:
    int m_AskedAt;
    int m_EndsAt;
};

// Ends the loop with the game's loop, and after a few cycles at the latest.
class GameEnded : public ModalLoopExitCondition {
public:
    GameEnded(const GameContext & context, const test::ProbeScreen & screen) : m_Context(context), m_Screen(screen) {}
    bool IsExit() override { return !m_Context.IsGameLoopRunning() || m_Screen.GetCalcCount() > 10; }

private:
    const GameContext & m_Context;
    const test::ProbeScreen & m_Screen;
};

long Count(const impl::RecordingRenderer & renderer, Call call)
{
    const auto & calls = renderer.GetCallLog();
    return std::count_if(calls.begin(), calls.end(), [call](const auto & record) { return record.call == call; });
}

struct EndingCase {
    const char * name;
    int askedAt;
    int endsAt;
    // The frames begun and shown in all.
    long scenes;
    long shown;
};

std::ostream & operator<<(std::ostream & out, const EndingCase & ending)
{
    return out << ending.name;
}

class SystemModalLoopTest : public ::testing::TestWithParam<EndingCase> {
protected:
    void SetUp() override
    {
        m_Saved = PlatformServices::Get();
        PlatformServices::Entries entries = m_Saved;
        entries.isQuitRequested = [] { return s_QuitRequested; };
        PlatformServices::Register(entries);
        s_QuitRequested = false;
    }
    void TearDown() override
    {
        PlatformServices::Register(m_Saved);
        s_QuitRequested = false;
    }

private:
    PlatformServices::Entries m_Saved;
};

// The loop calculates once before its first cycle; each cycle then draws the scene, takes the
// messages, calculates and shows the frame. Once the game is asked to end no scene is drawn,
// and once it has ended no frame is shown, not even the last one that a loop ending on its
// own shows: where frames are slow, each would hold back the end and its exit save.
TEST_P(SystemModalLoopTest, NoFrameIsDrawnOrShownOnceTheGameIsAskedToEnd)
{
    const EndingCase & ending = GetParam();
    test::ScreenSetup setup;
    RefCounterPtr<EndingScreen> screen(new EndingScreen(*setup.context, ending.askedAt, ending.endsAt));
    RefCounterPtr<SystemModalLoop> loop(new SystemModalLoop(*screen));
    GameEnded condition(*setup.context, *screen);
    setup.renderer->ClearLogs();
    loop->RunModalLoop(condition, false, false);

    EXPECT_EQ(Count(*setup.renderer, Call::BeginScene), ending.scenes);
    EXPECT_EQ(Count(*setup.renderer, Call::Display), ending.shown);
}

// A frame on demand, which long operations draw between their steps, is neither drawn nor shown
// once the game has ended.
TEST_P(SystemModalLoopTest, AFrameOnDemandIsNeitherDrawnNorShownOnceTheGameHasEnded)
{
    const EndingCase & ending = GetParam();
    test::ScreenSetup setup;
    RefCounterPtr<EndingScreen> screen(new EndingScreen(*setup.context, ending.askedAt, ending.endsAt));
    RefCounterPtr<SystemModalLoop> loop(new SystemModalLoop(*screen));
    while (screen->GetCalcCount() < ending.endsAt) {
        screen->CalcScene();
    }
    ASSERT_FALSE(setup.context->IsGameLoopRunning());
    setup.renderer->ClearLogs();
    loop->RenderUpdate(0.1f);
    EXPECT_EQ(Count(*setup.renderer, Call::BeginScene), 0);
    EXPECT_EQ(Count(*setup.renderer, Call::Display), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, SystemModalLoopTest,
    ::testing::Values(
        // Cycle 1 shows its frame; in cycle 2 the game ends while it calculates: the frame
        // drawn before is not shown, and no last frame follows.
        EndingCase{"EndedWhileCalculating", 99, 3, 2, 1},
        // Asked in cycle 2 after its scene was drawn, which is shown; cycle 3 draws nothing,
        // and ends the game as its messages take the request.
        EndingCase{"AskedThenEnded", 3, 4, 2, 2},
        // Asked before the first cycle: nothing is drawn or shown at all.
        EndingCase{"AskedBeforeTheFirstFrame", 1, 2, 0, 0}),
    [](const ::testing::TestParamInfo<EndingCase> & info) { return std::string(info.param.name); });

} // namespace
} // namespace zyn
