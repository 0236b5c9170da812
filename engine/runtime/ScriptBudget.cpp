#include "engine/runtime/ScriptBudget.h"

#include "engine/runtime/PlatformServices.h"

#include <algorithm>
#include <ctime>
#include <sstream>
#include <stdexcept>

namespace zyn {
namespace {

constexpr long long c_SmallestMemoryLimit = 1LL << 20;
// How often a script that runs on asks whether the program is to end.
constexpr std::chrono::milliseconds c_QuitCheckInterval(100);

// Whether the person or the system asked the program to end (the window's close, SIGTERM)
// while the event loop has not yet taken it.
bool IsQuitRequested()
{
    try {
        const auto probe = PlatformServices::Get().isQuitRequested;
        return probe && probe();
    } catch (const std::logic_error &) {
        return false;
    }
}

} // namespace

ScriptBudget::ScriptBudget(e_Turns turns) : m_Turns(turns), m_StartWall(Clock::now()), m_LastQuitCheck(m_StartWall)
{
}

void ScriptBudget::SetInstructionLimit(long long limit)
{
    m_InstructionLimit = std::max(limit, 1LL);
}

void ScriptBudget::SetMemoryLimit(long long bytes)
{
    m_MemoryLimit = std::max(bytes, c_SmallestMemoryLimit);
}

// The processor time of the calling thread in seconds. A turn's time limit counts it rather
// than the clock on the wall, so that a busy machine slows a script without stopping it.
// Reading it is a system call, far dearer than the wall clock.
double ScriptBudget::ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void ScriptBudget::NewTurn()
{
    m_Instructions = 0;
    m_SpentWall = 0.0;
    m_SpentProcessor = 0.0;
    m_MemoryRefused = false;
    // A script that waits goes on running in the new turn.
    if (m_Depth > 0) {
        m_StartWall = Clock::now();
        m_StartProcessor = ThreadSeconds();
    }
}

bool ScriptBudget::Enter()
{
    if (m_Depth >= c_DepthLimit) {
        return false;
    }
    if (m_Depth == 0) {
        if (m_Turns == e_Turns::EachCall) {
            NewTurn();
        }
        // An end that was asked for and then refused (the player stayed) stops no later run.
        m_Stopping = false;
        m_StartWall = Clock::now();
        m_StartProcessor = ThreadSeconds();
    }
    ++m_Depth;
    return true;
}

void ScriptBudget::Leave()
{
    --m_Depth;
    if (m_Depth == 0) {
        m_SpentWall = WallSpent(Clock::now());
        m_SpentProcessor = ProcessorSpent();
    }
}

bool ScriptBudget::MayGrow(long long growth)
{
    if (m_MemoryUse + growth > m_MemoryLimit) {
        m_MemoryRefused = true;
    }
    return !m_MemoryRefused;
}

double ScriptBudget::WallSpent(Clock::time_point now) const
{
    return m_SpentWall + std::chrono::duration<double>(now - m_StartWall).count();
}

double ScriptBudget::ProcessorSpent() const
{
    return m_SpentProcessor + (ThreadSeconds() - m_StartProcessor);
}

std::string ScriptBudget::SpentMessage() const
{
    if (m_MemoryRefused) {
        return MemoryMessage();
    }
    if (m_Instructions > m_InstructionLimit) {
        return "the script ran " + std::to_string(m_InstructionLimit) + " instructions without letting the game go on";
    }
    // A thread cannot have run for longer than the wall clock went on, so the dear processor
    // time is read only once the turn is past its limit on the wall clock.
    if (WallSpent(Clock::now()) > m_TimeLimit && ProcessorSpent() > m_TimeLimit) {
        std::ostringstream seconds;
        seconds << m_TimeLimit;
        return "the script ran " + seconds.str() + " seconds without letting the game go on";
    }
    return std::string();
}

std::string ScriptBudget::SpentBeforeCall() const
{
    if (m_Depth > 0) {
        return SpentMessage();
    }
    if (m_Turns == e_Turns::EachCall) {
        return std::string();
    }
    // Between two calls the clocks would count the engine's own time since the last one
    // began; the count and the memory stand as it left them.
    return m_MemoryRefused || m_Instructions > m_InstructionLimit ? SpentMessage() : std::string();
}

std::string ScriptBudget::LimitPassed()
{
    std::string spent = SpentMessage();
    if (!spent.empty()) {
        return spent;
    }
    const Clock::time_point now = Clock::now();
    if (!m_Stopping && now - m_LastQuitCheck >= c_QuitCheckInterval) {
        m_LastQuitCheck = now;
        m_Stopping = IsQuitRequested();
    }
    if (m_Stopping) {
        return "the script was stopped because the game is ending";
    }
    return std::string();
}

std::string ScriptBudget::MemoryMessage() const
{
    return "not enough memory (the script may use " + std::to_string(m_MemoryLimit) + " bytes)";
}

} // namespace zyn
