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

std::string Seconds(double seconds)
{
    std::ostringstream text;
    text << seconds;
    return text.str();
}

} // namespace

ScriptBudget::ScriptBudget(e_Turns turns) : m_Turns(turns), m_StartWall(Clock::now()), m_LastQuitCheck(m_StartWall)
{
}

void ScriptBudget::SetInstructionLimit(long long limit)
{
    m_InstructionLimit = std::max(limit, 1LL);
}

void ScriptBudget::SetFrameLimit(double seconds, double slowAllowance)
{
    m_FrameLimit = seconds;
    m_SlowAllowance = slowAllowance;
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

ScriptBudget::Clock::time_point ScriptBudget::Clock::now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

void ScriptBudget::NewTurn()
{
    m_Instructions = 0;
    m_Unread = 0;
    m_SpentWall = 0.0;
    m_SpentProcessor = 0.0;
    m_MemoryRefused = false;
    m_TimePassed = false;
    m_NextProcessorReading = Clock::time_point::min();
    const bool frames = m_Turns == e_Turns::ByGame;
    // A script that waits goes on running in the new turn.
    if (m_Depth > 0 || frames) {
        const double now = ThreadSeconds();
        m_StartWall = Clock::now();
        m_StartProcessor = now;
        if (frames) {
            // A turn taken while scripts run is taken inside a host function that waits: the
            // frames it shows are the game's, and the script's time starts again only when
            // the function returns (EndHostCall).
            StopScriptTime(now);
            EndFrame(m_FrameSpent);
            m_FrameSpent = 0.0;
            ++m_Turn;
        }
    }
}

void ScriptBudget::StartScriptTime(double now)
{
    m_ScriptStart = now;
    m_ScriptRunning = true;
}

void ScriptBudget::StopScriptTime(double now)
{
    if (m_ScriptRunning) {
        m_FrameSpent += now - m_ScriptStart;
        m_ScriptRunning = false;
    }
}

void ScriptBudget::BeginWait()
{
    if (m_Turns == e_Turns::ByGame && m_ScriptRunning) {
        StopScriptTime(ThreadSeconds());
    }
}

void ScriptBudget::EndHostCall()
{
    if (m_Turns == e_Turns::ByGame && !m_ScriptRunning) {
        StartScriptTime(ThreadSeconds());
    }
}

void ScriptBudget::EndFrame(double seconds)
{
    const Clock::time_point now = Clock::now();
    while (!m_SlowFrames.empty() &&
           std::chrono::duration<double>(now - m_SlowFrames.front().first).count() > c_SlowWindow) {
        m_SlowFrames.pop_front();
    }
    if (seconds <= m_FrameLimit) {
        return;
    }
    m_SlowFrames.emplace_back(now, seconds);
    double total = 0.0;
    double longest = 0.0;
    for (const auto & frame : m_SlowFrames) {
        total += frame.second;
        longest = std::max(longest, frame.second);
    }
    m_FramesPassed = m_FramesPassed || total - longest > m_SlowAllowance;
}

void ScriptBudget::ClearFramesPassed()
{
    m_FramesPassed = false;
    m_SlowFrames.clear();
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
        StartScriptTime(m_StartProcessor);
    } else if (m_Turns == e_Turns::ByGame) {
        // A script called from a host function that did not wait runs on the time already
        // running; one called while the game waits starts it.
        const unsigned bit = 1u << m_Depth;
        m_RunningWhenEntered = m_ScriptRunning ? m_RunningWhenEntered | bit : m_RunningWhenEntered & ~bit;
        if (!m_ScriptRunning) {
            StartScriptTime(ThreadSeconds());
        }
    }
    ++m_Depth;
    return true;
}

void ScriptBudget::Leave()
{
    --m_Depth;
    if (m_Depth == 0) {
        const double now = ThreadSeconds();
        m_SpentWall = WallSpent(Clock::now());
        m_SpentProcessor = m_SpentProcessor + (now - m_StartProcessor);
        StopScriptTime(now);
    } else if (m_Turns == e_Turns::ByGame && (m_RunningWhenEntered & (1u << m_Depth)) == 0) {
        StopScriptTime(ThreadSeconds());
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
    if (IsTimePassed()) {
        return "the script ran " + Seconds(m_TimeLimit) + " seconds without letting the game go on";
    }
    if (m_FramesPassed) {
        return "the scripts took more than " + Seconds(m_FrameLimit) + " seconds of the frames for more than " +
               Seconds(m_SlowAllowance) + " seconds, which holds the game below a playable frame rate";
    }
    return std::string();
}

bool ScriptBudget::IsTimePassed() const
{
    if (m_TimePassed) {
        return true;
    }
    // Only script code that runs spends time: between two calls the clocks count the engine's.
    if (m_Depth == 0) {
        return m_SpentProcessor > m_TimeLimit;
    }
    const Clock::time_point now = Clock::now();
    if (now < m_NextProcessorReading || WallSpent(now) <= m_TimeLimit) {
        return false;
    }
    const double processor = ProcessorSpent();
    m_TimePassed = processor > m_TimeLimit;
    // A thread's processor time grows no faster than the wall clock: it cannot pass the limit
    // before the wall clock has gone on by what is left, and is not read again before then.
    m_NextProcessorReading = now + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(m_TimeLimit - processor));
    return m_TimePassed;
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
    // began; the count, the memory and the frame bound stand as it left them.
    return m_MemoryRefused || m_Instructions > m_InstructionLimit || m_FramesPassed ? SpentMessage() : std::string();
}

std::string ScriptBudget::LimitPassed()
{
    m_Unread = 0;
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
