#pragma once

namespace zyn::test {

// Fires the per-frame event of the event junction, as the screen manager does once a
// frame, with a stand-in for the screen manager that no sound code looks at.
void FireSuperCalcScene(float frameTime);

} // namespace zyn::test
