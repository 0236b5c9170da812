#pragma once

#include <string>

namespace zyn {

class ScreenManager;

// The cheat console: when cheats are allowed (the "debug" switch, the setting
// "project/Cheats/Enabled", or the player "VexPlumbDrag" in any letter case), asks for a cheat
// word in a TextInputPopup and returns it in lower case. Empty when cheats are not allowed or
// the player cancelled.
std::string EnterCheat(ScreenManager & manager);

} // namespace zyn
