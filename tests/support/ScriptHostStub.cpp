/*
 * Stands in for the game screen so level scripts can run without one. The constructor builds the
 * fixture's game state, adds a level script under the current location's name and makes it that
 * location's current level. RunLevelScript stores the text on that level, resets the per-run
 * counters and runs it through GameScript, which calls back into this host. RunGameScreenLoop
 * repeats Frame until a loop result is set, a frame drops a finished operation, or the time limit
 * passes. EndLoop keeps the highest code it is given, so a lower code never replaces a higher one.
 */
#include "support/ScriptHostStub.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/runtime/Exception.h"
#include "game/flow/HOTaskWaitedOp.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelScript.h"
#include "game/locations/LevelGameState.h"
#include "game/script/GameScriptCallbacks.h"
#include "game/search/HOCollector.h"

#include <algorithm>

namespace zyn::test {
namespace {

// Each frame advances the renderer's clocks by this fixed step, so a loop limited to 0.5 seconds
// of game clock ends after about 30 frames.
constexpr float c_FrameTime = 1.0f / 60.0f;

} // namespace

// m_Manager reads m_Screen.context. This works only because m_Screen is declared before m_Manager,
// so these members must not be reordered.
ScriptHostStub::ScriptHostStub(int maxFrames)
    : m_Manager(new ScreenManager(*m_Screen.context, nullptr)), m_Fade(new DoneOp()), m_MaxFrames(maxFrames)
{
    m_Game.Build();
    TarnelCore::GameState & state = GetGameState();
    m_Level = &state.GetLevelManager().AddLevel(state.GetCurrentLocationName());
    state.GetCurrentLocation().GetGameState().SetCurrentLevel(m_Level->GetName());
}

ScriptHostStub::~ScriptHostStub()
{
    m_Ops.clear();
}

bool ScriptHostStub::RunLevelScript(const std::string & text, std::string * error)
{
    m_Level->SetLuaScript(text);
    // The frame count, loop result and waited operations start fresh for each run, so maxFrames
    // bounds one run rather than the host's lifetime.
    m_Frames = 0;
    m_LoopResult = 0;
    m_Ops.clear();
    try {
        // Only Exception is caught and turned into false plus a message; any other exception type
        // propagates to the test.
        m_Script.RunLevelScript(*this, *m_Level);
    } catch (const Exception & e) {
        if (error) {
            *error = e.GetErrorMessage();
        }
        return false;
    }
    return true;
}

TarnelCore::LevelGameState & ScriptHostStub::GetLevelState() const
{
    return GetGameState().GetCurrentLocation().GetGameState().GetCurrentLevelGameState();
}

TarnelCore::GameScreenLoopController & ScriptHostStub::GetLoopController() const
{
    // Through private inheritance the host is its own loop controller. The const_cast is needed
    // because this getter is const, while EndLoop changes m_LoopResult.
    return const_cast<ScriptHostStub &>(*this);
}

RendererClock & ScriptHostStub::GetGameClock() const
{
    return m_Screen.renderer->GetMainClock();
}

void ScriptHostStub::ListWaitedOp(const RefCounterPtr<TarnelCore::GameWaitedOp> & op)
{
    m_Ops.push_back(op);
}

bool ScriptHostStub::HasWaitedOp(const std::string & name) const
{
    return std::any_of(m_Ops.begin(), m_Ops.end(), [&name](const RefCounterPtr<TarnelCore::GameWaitedOp> & op) {
        // An empty name matches every operation, so HasWaitedOp("") asks whether anything is
        // waited on at all.
        return name.empty() || name == op->GetName();
    });
}

void ScriptHostStub::CancelWaitedOps(const std::string & name)
{
    // Unlike HasWaitedOp, an empty name is not a wildcard here: it cancels only operations whose
    // name is empty.
    m_Ops.erase(std::remove_if(m_Ops.begin(), m_Ops.end(),
                               [&name](const RefCounterPtr<TarnelCore::GameWaitedOp> & op) { return name == op->GetName(); }),
                m_Ops.end());
}

void ScriptHostStub::RunGameScreenLoop(double timeLimit)
{
    m_LoopResult = 0;
    // With timeLimit at zero or below, the time check never fires, and only a loop result or
    // Frame's frame limit ends the loop.
    const double end = GetGameClock().GetTime() + timeLimit;
    while (m_LoopResult == 0 && !Frame()) {
        if (timeLimit > 0.0 && GetGameClock().GetTime() >= end) {
            return;
        }
    }
}

bool ScriptHostStub::Frame()
{
    // m_Frames counts across every loop of the run, so with maxFrames 3 the third frame of the run
    // ends the loop whichever loop it falls in.
    if (++m_Frames >= m_MaxFrames) {
        EndLoop(TarnelCore::LoopRestart, std::string());
        return true;
    }
    m_Screen.renderer->AdvanceClocks(c_FrameTime);
    // Finished operations are removed with remove_if/erase. If any went, the loop ends with
    // LoopContinue when none remain and LoopNone when some still wait.
    const auto done = std::remove_if(m_Ops.begin(), m_Ops.end(),
                                     [](const RefCounterPtr<TarnelCore::GameWaitedOp> & op) { return op->IsDone(); });
    const bool dropped = done != m_Ops.end();
    m_Ops.erase(done, m_Ops.end());
    if (dropped) {
        EndLoop(m_Ops.empty() ? TarnelCore::LoopContinue : TarnelCore::LoopNone, std::string());
    }
    return dropped;
}

void ScriptHostStub::StartHOTask(TarnelCore::HOCollector & collector, RefCounterPtr<TarnelCore::HOTaskWaitedOp> & out)
{
    // A new task operation is made on every call, matching FindRunningCollector, which never
    // reports a running collector.
    out = new TarnelCore::HOTaskWaitedOp(GetGameState(), collector);
}

void ScriptHostStub::GameOver()
{
    EndLoop(TarnelCore::LoopMainMenu, std::string());
}

TarnelCore::GameWaitedOp & ScriptHostStub::StartFadeOut(std::uint32_t /*colour*/, bool /*showLoadingText*/,
                                                        float /*duration*/)
{
    // Both fades return the same shared operation, which is always done, so a script's fade costs
    // no frames whatever its colour or duration.
    return *m_Fade;
}

TarnelCore::GameWaitedOp & ScriptHostStub::StartFadeIn(float /*duration*/)
{
    return *m_Fade;
}

void ScriptHostStub::EndLoop(int code, const std::string & /*argument*/)
{
    // Taking the maximum means, for example, that the frame limit's code set in Frame is not
    // overwritten by a smaller code that arrives later in the same loop.
    m_LoopResult = std::max(m_LoopResult, code);
}

} // namespace zyn::test
