#include "engine/runtime/ScriptBudget.h"

#include "engine/runtime/PlatformServices.h"
#include "engine/runtime/ScriptClock.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace zyn {
namespace {

constexpr long long c_SmallestMemoryLimit = 1LL << 20;
constexpr double c_Never = std::numeric_limits<double>::infinity();

// The budget of the innermost call from the engine into a script on this thread.
thread_local ScriptBudget * t_pEntered = nullptr;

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

ScriptBudget::ScriptBudget(e_Turns turns) : m_Turns(turns)
{
}

ScriptBudget::~ScriptBudget() = default;

void ScriptBudget::SetInstructionLimit(long long limit)
{
    m_InstructionLimit = std::max(limit, 1LL);
}

void ScriptBudget::SetTimeLimit(double seconds)
{
    m_TimeLimit = seconds;
    if (!m_Callers.empty()) {
        const double now = ScriptClock::ThreadSeconds();
        Charge(now);
        ScheduleClock(now);
    }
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

ScriptBudget::Clock::time_point ScriptBudget::Clock::now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

const ScriptBudget::StateTime * ScriptBudget::FindTime(const void * state) const
{
    const auto found = m_States.find(state);
    return found == m_States.end() ? nullptr : &found->second;
}

void ScriptBudget::Forget(const void * state)
{
    m_States.erase(state);
}

void ScriptBudget::ChargeEngineWork(const void * state, double seconds)
{
    const auto found = m_States.find(state);
    if (found != m_States.end()) {
        found->second.frameSpent += seconds;
    }
}

ScriptBudget * ScriptBudget::RunningOnThread(const void *& state)
{
    ScriptBudget * budget = t_pEntered;
    if (!budget || !budget->m_ScriptRunning) {
        return nullptr;
    }
    state = budget->Running();
    return budget;
}

void ScriptBudget::Charge(double now)
{
    if (m_ScriptRunning && !m_Callers.empty()) {
        StateTime & time = TimeOf(Running());
        time.turnSpent += now - m_ScriptStart;
        time.frameSpent += now - m_ScriptStart;
    }
    m_ScriptStart = now;
}

void ScriptBudget::NewTurn()
{
    m_Instructions = 0;
    m_MemoryRefused = false;
    const double now = ScriptClock::ThreadSeconds();
    Charge(now);
    const bool frames = m_Turns == e_Turns::ByGame;
    const Clock::time_point ended = Clock::now();
    for (auto & entry : m_States) {
        StateTime & time = entry.second;
        time.turnSpent = 0.0;
        time.timePassed = false;
        if (frames) {
            EndFrame(time, ended);
        }
        time.frameSpent = 0.0;
    }
    // A turn taken while scripts run is taken inside a host function that waits: the frames it
    // shows are the game's, and the script's time starts again only when the function returns
    // (EndHostCall).
    if (frames) {
        m_ScriptRunning = false;
    }
    ScheduleClock(now);
}

bool ScriptBudget::BeginWait()
{
    if (m_Turns != e_Turns::ByGame || !m_ScriptRunning) {
        return false;
    }
    const double now = ScriptClock::ThreadSeconds();
    Charge(now);
    m_ScriptRunning = false;
    ScheduleClock(now);
    return true;
}

bool ScriptBudget::EndHostCall()
{
    if (m_Turns != e_Turns::ByGame || m_ScriptRunning || m_Callers.empty()) {
        return false;
    }
    const double now = ScriptClock::ThreadSeconds();
    m_ScriptStart = now;
    m_ScriptRunning = true;
    ScheduleClock(now);
    return true;
}

void ScriptBudget::EndFrame(StateTime & time, Clock::time_point now)
{
    while (!time.slowFrames.empty() &&
           std::chrono::duration<double>(now - time.slowFrames.front().first).count() > c_SlowWindow) {
        time.slowSpent -= time.slowFrames.front().second;
        time.slowFrames.pop_front();
    }
    if (time.slowFrames.empty()) {
        time.slowSpent = 0.0;
    }
    if (time.frameSpent <= m_FrameLimit) {
        return;
    }
    time.slowFrames.emplace_back(now, time.frameSpent);
    time.slowSpent += time.frameSpent;
    time.framesPassed = time.framesPassed || time.slowSpent > m_SlowAllowance;
}

void ScriptBudget::ClearFramesPassed(const void * state)
{
    StateTime & time = TimeOf(state);
    time.framesPassed = false;
    time.slowFrames.clear();
    time.slowSpent = 0.0;
}

bool ScriptBudget::IsFramesPassed(const void * state) const
{
    const StateTime * time = FindTime(state);
    return time && time->framesPassed;
}

void ScriptBudget::Stop()
{
    m_Stopping = true;
    ScriptClock::Instance().Interrupt();
}

bool ScriptBudget::Enter(const void * state)
{
    if (GetDepth() >= c_DepthLimit) {
        return false;
    }
    if (m_Callers.empty()) {
        if (m_Turns == e_Turns::EachCall) {
            NewTurn();
        }
        // An end that was asked for and then refused (the player stayed) stops no later run.
        m_Stopping = false;
        m_OuterDeadline = ScriptClock::Instance().GetDeadline();
    }
    const double now = ScriptClock::ThreadSeconds();
    Charge(now);
    m_Callers.push_back({state, m_ScriptRunning, t_pEntered});
    t_pEntered = this;
    m_ScriptRunning = true;
    ScheduleClock(now);
    return true;
}

void ScriptBudget::Leave()
{
    const double now = ScriptClock::ThreadSeconds();
    Charge(now);
    m_ScriptRunning = m_Callers.back().running;
    t_pEntered = m_Callers.back().outer;
    m_Callers.pop_back();
    // Between the calls the clock is the enclosing budget's, or none.
    if (m_Callers.empty()) {
        ScriptClock::Instance().SetDeadline(m_OuterDeadline, now);
    }
    ScheduleClock(now);
}

double ScriptBudget::TimeLeft(const StateTime & time) const
{
    if (time.timePassed || time.framesPassed) {
        return 0.0;
    }
    double left = m_TimeLimit - time.turnSpent;
    if (m_Turns == e_Turns::ByGame) {
        left = std::min(left, std::max(m_FrameLimit, m_SlowAllowance - time.slowSpent) - time.frameSpent);
    }
    return std::max(left, 0.0);
}

void ScriptBudget::ScheduleClock(double now)
{
    if (m_Callers.empty()) {
        return;
    }
    const StateTime * time = FindTime(Running());
    const double left = !m_ScriptRunning ? c_Never : time ? TimeLeft(*time) : TimeLeft(StateTime());
    ScriptClock::Instance().SetDeadline(now + left, now);
}

bool ScriptBudget::RefuseGrowth()
{
    if (!m_MemoryRefused) {
        m_MemoryRefused = true;
        ScriptClock::Instance().Interrupt();
    }
    return false;
}

bool ScriptBudget::IsTimePassed(StateTime & time) const
{
    time.timePassed = time.timePassed || time.turnSpent > m_TimeLimit;
    if (m_Turns == e_Turns::ByGame && time.frameSpent > m_FrameLimit &&
        time.slowSpent + time.frameSpent > m_SlowAllowance) {
        time.framesPassed = true;
    }
    return time.timePassed || time.framesPassed;
}

std::string ScriptBudget::SpentMessage(const void * state) const
{
    if (m_MemoryRefused) {
        return MemoryMessage();
    }
    if (m_Instructions > m_InstructionLimit) {
        return "the script ran " + std::to_string(m_InstructionLimit) + " instructions without letting the game go on";
    }
    const StateTime * time = FindTime(state);
    if (time && time->timePassed) {
        return "the script ran " + Seconds(m_TimeLimit) + " seconds without letting the game go on";
    }
    if (time && time->framesPassed) {
        return "the script took more than " + Seconds(m_FrameLimit) + " seconds of the frames for more than " +
               Seconds(m_SlowAllowance) + " seconds, which holds the game below a playable frame rate";
    }
    return std::string();
}

std::string ScriptBudget::SpentBeforeCall(const void * state) const
{
    if (m_Callers.empty() && m_Turns == e_Turns::EachCall) {
        return std::string();
    }
    return SpentMessage(state);
}

std::string ScriptBudget::LimitPassed()
{
    if (!m_Callers.empty()) {
        Charge(ScriptClock::ThreadSeconds());
        IsTimePassed(TimeOf(Running()));
    }
    // The end of the game is looked for whatever limit passed before: every state of the
    // budget stops, not only the one that spent.
    if (!m_Stopping && IsQuitRequested()) {
        m_Stopping = true;
    }
    return StopMessage(Running());
}

bool ScriptBudget::IsStopped(const void * state) const
{
    if (m_Stopping || m_MemoryRefused || m_Instructions > m_InstructionLimit) {
        return true;
    }
    const StateTime * time = FindTime(state);
    return time && (time->timePassed || time->framesPassed);
}

std::string ScriptBudget::StopMessage(const void * state) const
{
    const std::string spent = SpentMessage(state);
    if (spent.empty() && m_Stopping) {
        return "the script was stopped because the game is ending";
    }
    return spent;
}

std::string ScriptBudget::MemoryMessage() const
{
    return "not enough memory (the script may use " + std::to_string(m_MemoryLimit) + " bytes)";
}

} // namespace zyn
