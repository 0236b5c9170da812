#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/runtime/ScriptArguments.h"
#include "engine/runtime/ScriptSignature.h"

struct lua_State;

namespace TarnelCore {

using zyn::ScriptParameter;
using zyn::ScriptSignature;

// One function that level scripts can call: its global name, the function that runs live and
// the one that stands in for it while a restarted script replays towards its checkpoint, and
// what it accepts, which the gate (ScriptGate) checks before either runs; both read their
// arguments only as the gate read them. The functions keep
// no state; they reach the game through the script's globals. They may throw zyn::Exception or
// zyn::LuaError: they are registered through the Lua host's wrapper, which turns both into Lua
// errors.
class ScriptFunction : public virtual zyn::RefCounter {
public:
    using CFunction = int (*)(lua_State *, const zyn::ScriptArguments &);

    virtual const char * GetName() const = 0;
    virtual CFunction GetFunction() const = 0;
    virtual const ScriptSignature & GetSignature() const = 0;
    // By default nothing happens in replay and a caller that expects a value gets nil.
    virtual CFunction GetReplayFunction() const { return &NoEffect; }

    static int NoEffect(lua_State * state, const zyn::ScriptArguments & arguments);
};

// The functions whose first argument names a location object by its script name.
class ScriptFunctionObject : public ScriptFunction {};
// The functions whose first argument names a passage.
class ScriptFunctionPassage : public ScriptFunction {};
// The functions whose first argument names an animation object.
class ScriptFunctionAnimation : public ScriptFunction {};
// The functions whose first argument names a particle effect.
class ScriptFunctionParticleEffect : public ScriptFunction {};

// The replays of the waits: they count a checkpoint at once under the flag of their live
// function (argument 1 of WaitOp, argument 2 of the others; counted when missing).
int ReplayWaitOp(lua_State * state, const zyn::ScriptArguments & arguments);
int ReplayWait(lua_State * state, const zyn::ScriptArguments & arguments);
// Starts the sound event of argument 1 only when argument 2 is true.
int ReplayCadiEvent(lua_State * state, const zyn::ScriptArguments & arguments);

} // namespace TarnelCore
