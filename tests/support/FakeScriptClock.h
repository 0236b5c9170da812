#pragma once

#include "engine/runtime/ScriptClock.h"
#include "engine/runtime/ScriptClockReadings.h"

namespace zyn::test {

// Clocks for a ScriptBudget that move only when the test moves them, so that what the budget
// decides does not depend on the machine's speed or load. They start far past any thread's
// processor time: the real clock's watchdog never reaches a deadline set in them.
class FakeScriptClock : public ScriptClockReadings {
public:
    double ThreadSeconds() const override
    {
        m_Thread += m_Tick;
        return m_Thread;
    }
    double WallSeconds() const override { return m_Wall; }

    // Work of the scripts' thread took so long, on its processor clock and on the wall.
    void Pass(double seconds)
    {
        m_Thread += seconds;
        m_Wall += seconds;
    }
    // In a host function that a script called: the work took so long, and the script looks at
    // its limits at its next instruction, as it does at the real clock's deadline.
    void Spend(double seconds)
    {
        Pass(seconds);
        ScriptClock::Instance().Interrupt();
    }
    // Time on the wall alone: the game's own part of a frame.
    void Wait(double seconds) { m_Wall += seconds; }
    // Every reading of the processor clock from now on finds it so much further on: whatever
    // the engine does between two readings takes that long.
    void SetTick(double seconds) { m_Tick = seconds; }

private:
    mutable double m_Thread = 1e6;
    double m_Wall = 1e6;
    double m_Tick = 0.0;
};

} // namespace zyn::test
