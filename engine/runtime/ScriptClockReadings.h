#pragma once

namespace zyn {

// Where a ScriptBudget reads its time: the processor seconds of the calling thread, which
// the limits of time count, and the monotonic seconds in which the slow-frame window passes.
// The system's by default; a test gives one that it moves itself, so that what the budget
// decides does not depend on how loaded the machine is.
class ScriptClockReadings {
public:
    virtual ~ScriptClockReadings() = default;

    virtual double ThreadSeconds() const;
    // At the resolution of the system's tick (a few milliseconds): the window is seconds long.
    virtual double WallSeconds() const;

    static const ScriptClockReadings & System();
};

} // namespace zyn
