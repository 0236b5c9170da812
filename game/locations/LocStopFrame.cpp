/*
 * Holds a timeline at a stop frame using comparisons that follow the playing direction. Before a
 * step, a stop that has already been reached ends the call. After a step, Passed checks whether
 * the step crossed the stop, including across the wrap of a looping timeline, and the frame is set
 * to the stop when it did.
 */
#include "game/locations/LocStopFrame.h"

#include "engine/animation/TimelineAnimation.h"

namespace TarnelCore {
namespace {

// Whether the stop lies at or beyond the frame in the playing direction.
bool IsAhead(bool reversed, float frame, float stop)
{
    return reversed ? stop <= frame : stop >= frame;
}

// Going forwards, frame 12 with stop 10 gives true; going in reverse, the same numbers give false.
bool StandsAtOrBeyond(bool reversed, float frame, float stop)
{
    return reversed ? frame <= stop : frame >= stop;
}

bool Passed(bool reversed, bool loop, float from, float to, float stop)
{
    // A looping step that moved against its direction has wrapped; going forwards, from 90 to 5 is
    // a wrap.
    const bool wrapped = loop && (reversed ? to > from : to < from);
    if (wrapped) {
        // The step ran to the end, then on from the start.
        return (IsAhead(reversed, from, stop) && stop != from) || StandsAtOrBeyond(reversed, to, stop);
    }
    // Going forwards, a step from 3 to 8 with stop 5 passes it. In the wrapped case, from 90 to 5
    // passes a stop of 95 or of 3, but not a stop of 50.
    return IsAhead(reversed, from, stop) && stop != from && StandsAtOrBeyond(reversed, to, stop);
}

} // namespace

void AdvanceToStopFrame(zyn::TimelineAnimation & timeline, float stopFrame, float dt)
{
    // A negative stop frame means plain stepping.
    if (stopFrame < 0.0f) {
        timeline.Animate(dt);
        return;
    }
    const bool reversed = timeline.GetReversedDirection();
    const bool loop = timeline.GetLoop();
    const float from = timeline.GetFrame();
    // A looping timeline that stands on the stop does not step at all.
    if (loop && from == stopFrame) {
        return;
    }
    // A timeline that does not loop and stands at or past the stop is set back onto it: going
    // forwards, frame 20 with stop 10 becomes 10.
    if (!loop && StandsAtOrBeyond(reversed, from, stopFrame)) {
        timeline.SetFrame(stopFrame);
        return;
    }
    timeline.Animate(dt);
    // The frame from before the step is compared with the frame after it.
    if (Passed(reversed, loop, from, timeline.GetFrame(), stopFrame)) {
        timeline.SetFrame(stopFrame);
    }
}

} // namespace TarnelCore
