#pragma once

#include "engine/runtime/ScriptArguments.h"

struct lua_State;

namespace TarnelCore::ScriptFunctions {

// The functions on passages, exits, animations, particles and disclosures. What is not found makes
// them do nothing; "loc n" marks the optional location name at argument n.

// OpenPassage (reference, loc 2, show open as closed = false) and ClosePassage (reference, loc 2,
// show closed as open = false).
int OpenPassage(lua_State * state, const zyn::ScriptArguments & arguments);
int ClosePassage(lua_State * state, const zyn::ScriptArguments & arguments);
// GotoPassage (reference): through an enterable passage of the current location as after a click,
// without asking the location's sinks first.
int GotoPassage(lua_State * state, const zyn::ScriptArguments & arguments);
// SetLocationExitBlock (remark ids, allowed location = "") and RemoveLocationExitBlock ().
int SetLocationExitBlock(lua_State * state, const zyn::ScriptArguments & arguments);
int RemoveLocationExitBlock(lua_State * state, const zyn::ScriptArguments & arguments);
// The animation functions take "object" (its main case, else its motion) or "object/case".
// StartAnimation (reference, stop frame = -1, loc 3).
int StartAnimation(lua_State * state, const zyn::ScriptArguments & arguments);
// PauseAnimation (reference, paused = true, loc 3).
int PauseAnimation(lua_State * state, const zyn::ScriptArguments & arguments);
// ContinueAnimation (reference, stop frame = -1, loc 3): only the stop frame changes.
int ContinueAnimation(lua_State * state, const zyn::ScriptArguments & arguments);
// SetAnimationParameters (reference, reversed = false, speed = 1, loc 4).
int SetAnimationParameters(lua_State * state, const zyn::ScriptArguments & arguments);
// SetAnimationFrame (reference, frame, loc 3).
int SetAnimationFrame(lua_State * state, const zyn::ScriptArguments & arguments);
// StartParticleEffect (name, location = "") and StopParticleEffect (name, location = "", immediate
// = false).
int StartParticleEffect(lua_State * state, const zyn::ScriptArguments & arguments);
int StopParticleEffect(lua_State * state, const zyn::ScriptArguments & arguments);
// CreateDisclosure (name, kind word, object list, opener = "", closer = "", attributes = ""): a
// closed disclosure of the current location, replacing one of the same name.
int CreateDisclosure(lua_State * state, const zyn::ScriptArguments & arguments);
// OpenDisclosure (name) and CloseDisclosure (name).
int OpenDisclosure(lua_State * state, const zyn::ScriptArguments & arguments);
int CloseDisclosure(lua_State * state, const zyn::ScriptArguments & arguments);

} // namespace TarnelCore::ScriptFunctions
