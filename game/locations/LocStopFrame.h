#pragma once

namespace zyn {
class TimelineAnimation;
}

namespace TarnelCore {

// Advances the timeline of an animation case or a motion by dt, held at the stop frame: a
// negative stop frame means none. A timeline that stands at or beyond the stop frame in its
// playing direction stays there (a looping one only while it stands on it), and a step that
// passes the stop frame, across the wrap of a looping timeline too, ends on it.
void AdvanceToStopFrame(zyn::TimelineAnimation & timeline, float stopFrame, float dt);

} // namespace TarnelCore
