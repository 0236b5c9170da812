#pragma once

#include "engine/shell/KeyboardInput.h"

namespace zyn::impl {

// Finds the engine key of an SDL scan code (a physical key position, whatever the layout
// and the Num Lock state). False for keys the engine has no code for.
bool TranslateScanCode(int scanCode, e_Key & key);

} // namespace zyn::impl
