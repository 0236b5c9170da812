#pragma once

#include "game/script/GameScript.h"

namespace TarnelCore {

// The script functions in their fixed order, which is also the order in which they become
// Lua globals.
GameScript::Functions CreateScriptFunctions();

} // namespace TarnelCore
