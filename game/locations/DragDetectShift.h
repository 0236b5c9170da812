#pragma once

namespace TarnelCore {

// The window pixels a pointer must travel before a press counts as a drag rather than a
// click: "DragDetectShift_" + the platform word of "project/GameParameters", 10 when
// missing. Read on first use and kept for the rest of the run.
int GetDragDetectShift();

} // namespace TarnelCore
