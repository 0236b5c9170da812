#include "engine/runtime/ScriptBudget.h"

#include "engine/runtime/FlagGuard.h"
#include "engine/runtime/PlatformServices.h"
#include "engine/runtime/ScriptClock.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace zyn {
namespace {

constexpr long long c_SmallestMemoryLimit = 1LL << 20;
constexpr double c_Never = std::numeric_limits<double>::infinity();

// The budget of the innermost call from the engine into a script on this thread.
thread_local ScriptBudget * t_pEntered = nullptr;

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
        const double now = ThreadSeconds();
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
    SetMemoryRefused(m_MemoryRefused);
}

ScriptBudget::StateTime & ScriptBudget::TimeOf(const void * state)
{
    StateTime & time = m_States[state];
    if (!time.spender) {
        time.spender = &m_Spenders[SpenderKey(std::string(), state)];
        ++time.spender->states;
    }
    return time;
}

const ScriptBudget::StateTime * ScriptBudget::FindTime(const void * state) const
{
    const auto found = m_States.find(state);
    return found == m_States.end() ? nullptr : &found->second;
}

void ScriptBudget::LeaveSpender(StateTime & time, const void * state)
{
    Spender & spender = *time.spender;
    time.spender = nullptr;
    // What it spent in this frame is in the frame's sum already: a spender of its own has
    // nothing else to remember, a named one may be made again.
    if (--spender.states == 0 && !time.named) {
        m_Spenders.erase(SpenderKey(std::string(), state));
    }
}

void ScriptBudget::Join(const void * state, const std::string & name)
{
    StateTime & time = TimeOf(state);
    if (name.empty() || time.named) {
        return;
    }
    LeaveSpender(time, state);
    time.spender = &m_Spenders[SpenderKey(name, nullptr)];
    time.named = true;
    ++time.spender->states;
    if (time.stopped == e_Limit::None && m_pReadings->WallSeconds() - time.spender->frameStopAt <= c_SlowWindow) {
        StopState(time, e_Limit::Frames);
    }
}

void ScriptBudget::Forget(const void * state)
{
    const auto found = m_States.find(state);
    if (found == m_States.end()) {
        return;
    }
    LeaveSpender(found->second, state);
    if (found->second.stopped != e_Limit::None) {
        --m_StoppedStates;
    }
    m_States.erase(found);
}

void ScriptBudget::AddCollectable(Collectable & state)
{
    m_Collectables.push_back(&state);
}

void ScriptBudget::RemoveCollectable(const Collectable & state)
{
    m_Collectables.erase(std::remove(m_Collectables.begin(), m_Collectables.end(), &state), m_Collectables.end());
}

void ScriptBudget::CollectOthers(const Collectable & growing)
{
    if (m_Collecting) {
        return;
    }
    const FlagGuard collecting(m_Collecting);
    // A collection runs finalizers, which may close a state of the budget: it leaves the list
    // while it is walked, so the walk goes by index and reads the list anew at every step.
    for (std::size_t index = 0; index < m_Collectables.size(); ++index) {
        Collectable * const state = m_Collectables[index];
        if (state != &growing) {
            state->CollectGarbage();
        }
    }
}

bool ScriptBudget::GrantBlock(long long growth, long long holding)
{
    const long long block = growth + holding;
    // The blocks granted past the quarter before the collection grow from where the first of
    // them began: one instruction may make several (a text joined into a new buffer and then
    // the string copied out of it).
    const long long base = m_BlockGrant > 0 ? m_BlockGrantBase : MemoryPressure(0, 0);
    if (m_MemoryRefused || block > m_MemoryLimit || base > m_MemoryLimit + m_MemoryLimit / 4) {
        return false;
    }
    // Counted in the pools too, as a block past the pools' sizes is held, so that the pool's own
    // ask to hold it is granted with it.
    const long long grant = MemoryPressure(growth, block);
    if (grant > base + m_MemoryLimit) {
        return false;
    }
    m_BlockGrantBase = base;
    m_BlockGrant = grant;
    return true;
}

void ScriptBudget::ChargeEngineWork(const void * state, double seconds)
{
    const auto found = m_States.find(state);
    if (found == m_States.end()) {
        return;
    }
    AddFrameTime(found->second, seconds);
}

void ScriptBudget::ChargeStateWork(const void * state, double since)
{
    if (m_Turns != e_Turns::ByGame) {
        return;
    }
    const double now = ThreadSeconds();
    if (m_ScriptRunning && m_pRunning) {
        Charge(std::max(since, m_ScriptStart));
        m_ScriptStart = now;
    }
    AddTime(TimeOf(state), now - since);
    if (StopPastLimits()) {
        ScheduleClock(now);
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
    if (m_ScriptRunning && m_pRunning) {
        AddTime(*m_pRunning, now - m_ScriptStart);
    }
    m_ScriptStart = now;
}

void ScriptBudget::AddTime(StateTime & time, double seconds)
{
    time.turnSpent += seconds;
    if (time.stopped == e_Limit::None) {
        m_TurnSpent += seconds;
    }
    AddFrameTime(time, seconds);
}

void ScriptBudget::AddFrameTime(StateTime & time, double seconds)
{
    time.spender->frameSpent += seconds;
    m_FrameSpent += seconds;
    if (time.stopped == e_Limit::None) {
        m_UnansweredSpent += seconds;
    }
}

void ScriptBudget::NewTurn()
{
    const double now = ThreadSeconds();
    Charge(now);
    if (m_Turns == e_Turns::ByGame) {
        EndFrame(m_pReadings->WallSeconds());
        // A turn taken while scripts run is taken inside a host function that waits: the
        // frames it shows are the game's, and the script's time starts again only when the
        // function returns (EndHostCall).
        m_ScriptRunning = false;
    }
    for (auto & entry : m_States) {
        StateTime & time = entry.second;
        time.turnInstructions = 0;
        time.turnSpent = 0.0;
    }
    m_Instructions = 0;
    m_TurnSpent = 0.0;
    m_Spent = false;
    SetMemoryRefused(false);
    ScheduleClock(now);
}

bool ScriptBudget::BeginWait()
{
    if (m_Turns != e_Turns::ByGame || !m_ScriptRunning) {
        return false;
    }
    const double now = ThreadSeconds();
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
    const double now = ThreadSeconds();
    m_ScriptStart = now;
    m_ScriptRunning = true;
    ScheduleClock(now);
    return true;
}

void ScriptBudget::EndFrame(double now)
{
    // Work charged outside the scripts' calls (the engine's on what they made) is seen here.
    if (FramePassed()) {
        StopFrameSpenders();
    }
    while (!m_SlowFrames.empty() && now - m_SlowFrames.front().first > c_SlowWindow) {
        m_SlowSpent -= m_SlowFrames.front().second;
        m_SlowFrames.pop_front();
    }
    if (m_SlowFrames.empty()) {
        m_SlowSpent = 0.0;
    }
    if (m_FrameSpent > m_FrameLimit) {
        m_SlowFrames.emplace_back(now, m_FrameSpent);
        m_SlowSpent += m_FrameSpent;
    }
    m_FrameSpent = 0.0;
    m_UnansweredSpent = 0.0;
    for (auto spender = m_Spenders.begin(); spender != m_Spenders.end();) {
        spender->second.frameSpent = 0.0;
        // A name that no state has and whose stop has left the window is forgotten.
        if (spender->second.states == 0 && now - spender->second.frameStopAt > c_SlowWindow) {
            spender = m_Spenders.erase(spender);
        } else {
            ++spender;
        }
    }
}

double ScriptBudget::FrameRoom() const
{
    if (m_SlowSpent >= m_SlowAllowance) {
        return m_FrameLimit / 2;
    }
    return std::max(m_FrameLimit, m_SlowAllowance - m_SlowSpent);
}

double ScriptBudget::ShareOf(const StateTime & time, e_Limit limit)
{
    return limit == e_Limit::Instructions ? static_cast<double>(time.turnInstructions) : time.turnSpent;
}

double ScriptBudget::SumOf(e_Limit limit) const
{
    return limit == e_Limit::Instructions ? static_cast<double>(m_Instructions) : m_TurnSpent;
}

ScriptBudget::e_Limit ScriptBudget::SumPassed() const
{
    if (m_Instructions > m_InstructionLimit) {
        return e_Limit::Instructions;
    }
    if (m_TurnSpent > m_TimeLimit) {
        return e_Limit::Time;
    }
    return FramePassed() ? e_Limit::Frames : e_Limit::None;
}

bool ScriptBudget::FramePassed() const
{
    return m_Turns == e_Turns::ByGame && m_FrameSpent > FrameRoom() && m_UnansweredSpent > m_FrameLimit / 2;
}

void ScriptBudget::StopState(StateTime & time, e_Limit limit)
{
    m_Instructions -= time.turnInstructions;
    m_TurnSpent -= time.turnSpent;
    if (time.stopped == e_Limit::None) {
        ++m_StoppedStates;
    }
    time.stopped = limit;
}

void ScriptBudget::StopLargestShares(e_Limit limit)
{
    const double bound =
        limit == e_Limit::Instructions ? static_cast<double>(m_InstructionLimit) / 2 : m_TimeLimit / 2;
    m_Spent = true;
    bool first = true;
    while (first || SumOf(limit) > bound) {
        StateTime * largest = nullptr;
        int sharing = 0;
        for (auto & entry : m_States) {
            StateTime & time = entry.second;
            if (time.stopped != e_Limit::None || ShareOf(time, limit) <= 0.0) {
                continue;
            }
            ++sharing;
            if (!largest || ShareOf(time, limit) > ShareOf(*largest, limit)) {
                largest = &time;
            }
        }
        // The last state that shares is stopped only when it passed the limit alone: what the
        // others spent before it is theirs.
        if (!largest || (!first && sharing == 1)) {
            return;
        }
        StopState(*largest, limit);
        first = false;
    }
}

void ScriptBudget::StopFrameSpenders()
{
    m_Spent = true;
    // The spenders of this frame that a stop can still reach, largest first.
    std::vector<Spender *> spenders;
    for (auto & entry : m_States) {
        Spender * spender = entry.second.spender;
        if (entry.second.stopped == e_Limit::None && spender->frameSpent > 0.0 &&
            std::find(spenders.begin(), spenders.end(), spender) == spenders.end()) {
            spenders.push_back(spender);
        }
    }
    std::sort(spenders.begin(), spenders.end(),
              [](const Spender * a, const Spender * b) { return a->frameSpent > b->frameSpent; });
    for (std::size_t index = 0; index < spenders.size() && (index == 0 || m_UnansweredSpent > m_FrameLimit / 2);
         ++index) {
        StopSpender(*spenders[index]);
    }
}

void ScriptBudget::StopSpender(Spender & spender)
{
    spender.frameStopAt = m_pReadings->WallSeconds();
    m_UnansweredSpent -= spender.frameSpent;
    for (auto & entry : m_States) {
        if (entry.second.spender == &spender && entry.second.stopped == e_Limit::None) {
            StopState(entry.second, e_Limit::Frames);
        }
    }
}

void ScriptBudget::ClearStopped(const void * state)
{
    StateTime & time = TimeOf(state);
    time.turnInstructions = 0;
    time.turnSpent = 0.0;
    if (time.stopped != e_Limit::None) {
        --m_StoppedStates;
    }
    time.stopped = e_Limit::None;
}

bool ScriptBudget::IsStoppedForItsShare(const void * state) const
{
    const StateTime * time = FindTime(state);
    return time && time->stopped != e_Limit::None;
}

bool ScriptBudget::IsInCall(const void * state) const
{
    return std::any_of(m_Callers.begin(), m_Callers.end(), [state](const Caller & caller) { return caller.state == state; });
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
        // An end that was asked for and then refused (the player stayed) stops no later run;
        // one that the game has still to take stops every run from its start, so that states
        // made one after another as the game ends do not each wait for the clock's next look.
        m_Stopping = m_Stopping && PlatformServices::IsQuitRequested();
        m_OuterDeadline = ScriptClock::Instance().GetDeadline();
    }
    const double now = ThreadSeconds();
    Charge(now);
    m_Callers.push_back({state, m_ScriptRunning, t_pEntered});
    t_pEntered = this;
    m_pRunning = &TimeOf(state);
    m_ScriptRunning = true;
    ScheduleClock(now);
    return true;
}

void ScriptBudget::Leave()
{
    const double now = ThreadSeconds();
    Charge(now);
    m_ScriptRunning = m_Callers.back().running;
    t_pEntered = m_Callers.back().outer;
    m_Callers.pop_back();
    m_pRunning = m_Callers.empty() ? nullptr : &TimeOf(Running());
    // Between the calls the clock is the enclosing budget's, or none.
    if (m_Callers.empty()) {
        ScriptClock::Instance().SetDeadline(m_OuterDeadline, now);
    }
    ScheduleClock(now);
}

double ScriptBudget::TimeLeft(const StateTime & time) const
{
    if (time.stopped != e_Limit::None) {
        return 0.0;
    }
    double left = m_TimeLimit - m_TurnSpent;
    if (m_Turns == e_Turns::ByGame) {
        // The frame passes its bound once both have grown by what is left of them.
        left = std::min(left, std::max(FrameRoom() - m_FrameSpent, m_FrameLimit / 2 - m_UnansweredSpent));
    }
    return std::max(left, 0.0);
}

void ScriptBudget::ScheduleClock(double now)
{
    if (!m_pRunning) {
        return;
    }
    const double left = m_ScriptRunning ? TimeLeft(*m_pRunning) : c_Never;
    ScriptClock::Instance().SetDeadline(now + left, now);
}

bool ScriptBudget::RefuseGrowth()
{
    if (!m_MemoryRefused) {
        SetMemoryRefused(true);
        ScriptClock::Instance().Interrupt();
    }
    return false;
}

std::string ScriptBudget::SpentMessage(const void * state) const
{
    if (m_MemoryRefused) {
        return MemoryMessage();
    }
    const StateTime * time = FindTime(state);
    switch (time ? time->stopped : e_Limit::None) {
    case e_Limit::Instructions:
        return "the script ran " + std::to_string(m_InstructionLimit) + " instructions without letting the game go on";
    case e_Limit::Time:
        return "the script ran " + Seconds(m_TimeLimit) + " seconds without letting the game go on";
    case e_Limit::Frames:
        return "the script took more than " + Seconds(m_FrameLimit) + " seconds of the frames for more than " +
               Seconds(m_SlowAllowance) + " seconds, which holds the game below a playable frame rate";
    case e_Limit::None:
        break;
    }
    return std::string();
}

std::string ScriptBudget::SpentBeforeCall(const void * state) const
{
    if (m_Callers.empty() && m_Turns == e_Turns::EachCall) {
        return std::string();
    }
    std::string spent = SpentMessage(state);
    if (spent.empty() && m_Spent) {
        spent = "not called: the scripts spent their budget before the game went on";
    }
    return spent;
}

std::string ScriptBudget::LimitPassed()
{
    if (m_pRunning) {
        const double now = ThreadSeconds();
        Charge(now);
        // The state that goes on runs to the next time the sum could pass.
        if (StopPastLimits()) {
            ScheduleClock(now);
        }
    }
    // The end of the game is looked for whatever limit passed before: every state of the
    // budget stops, not only the one that spent.
    if (!m_Stopping && PlatformServices::IsQuitRequested()) {
        m_Stopping = true;
    }
    return StopMessage(Running());
}

bool ScriptBudget::StopPastLimits()
{
    const e_Limit passed = SumPassed();
    if (passed == e_Limit::Frames) {
        StopFrameSpenders();
    } else if (passed != e_Limit::None) {
        StopLargestShares(passed);
    }
    return passed != e_Limit::None;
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
