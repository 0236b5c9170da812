#include "engine/runtime/LuaMachine.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/HostCallFailure.h"
#include "engine/runtime/LuaCompiler.h"
#include "engine/runtime/LuaError.h"
#include "engine/runtime/LuaLibraries.h"
#include "engine/runtime/LuaStackBound.h"
#include "engine/runtime/LuaTraceOutput.h"
#include "engine/runtime/ScriptClock.h"
#include "engine/runtime/ScriptLogShare.h"
#include "engine/runtime/StringUtils.h"

#include <lua5.1/lua.hpp>

#include <algorithm>
#include <iostream>
#include <new>
#include <utility>

namespace zyn {
namespace {

const char c_ChunkName[] = "?";
const char c_FunctionMetatable[] = "zyn.LuaFunction";
const char c_NothingToCallMessage[] = "attempt to call a nil value";
// Registry field set when a function of the running script threw impl::QuitException.
const char c_QuitRequestedKey[] = "zyn.QuitRequested";
// Bytes handed out by the allocator that count as one instruction.
constexpr std::size_t c_AllocatedBytesPerInstruction = 256;
const char c_TraceCutNote[] = " [trace cut: too much output before the game went on]";
// Lua's own errors that carry no position of the script.
const char * const c_BareErrors[] = {"C stack overflow", "stack overflow", "error in error handling"};

int CollectFunction(lua_State * state)
{
    static_cast<LuaFunction *>(lua_touserdata(state, 1))->~LuaFunction();
    return 0;
}

int Panic(lua_State * state)
{
    const char * message = lua_tostring(state, -1);
    std::cerr << "PANIC: unprotected error in call to Lua API (" << (message ? message : "?") << ")" << std::endl;
    return 0;
}

// The text of a script and its chunk name, for CompileScript.
struct Source {
    const std::string & text;
    const char * chunk;
};

// Compiles the Source that the light userdata points to: the compiled function, else the
// compiler's error raised.
int CompileScript(lua_State * state)
{
    // A state that starts stopped (made again under the name of a spender that the frame
    // bound stopped) compiles nothing.
    LuaMachine::RaiseIfStopped(state);
    const Source & source = *static_cast<const Source *>(lua_touserdata(state, 1));
    if (LuaCompiler::Load(state, source.text.data(), source.text.size(), source.chunk) != 0) {
        return lua_error(state);
    }
    return 1;
}

} // namespace

// Lua raises errors with longjmp, which must not pass a C++ frame that is being unwound or
// that holds objects to destroy: the error is raised only after the call's scope has ended.
int LuaMachine::CallFunction(lua_State * state)
{
    // A host function may enter another state, or wait while the game calls this one again.
    LuaStackBound::Check(state);
    int results = 0;
    bool done = false;
    int argument = 0;
    const char * expectedType = "";
    {
        LuaMachine * machine = Find(state);
        const bool limited = machine->m_LimitMemory;
        machine->m_LimitMemory = false;
        HostCallFailure failure;
        done = HostCallFailure::CallCaught(state, results, failure);
        // A function that let the game take turns hands the clock back to the script.
        if (machine->m_pBudget->EndHostCall()) {
            ScriptClock::Instance().SetRunning(state);
        }
        if (!done && failure.quit) {
            lua_pushboolean(state, 1);
            lua_setfield(state, LUA_REGISTRYINDEX, c_QuitRequestedKey);
            // A script that catches the error must not run on while the game ends.
            machine->m_pBudget->Stop();
        }
        argument = failure.argument;
        expectedType = failure.expectedType;
        // The message is pushed with the memory limit still lifted: an error here would
        // leave the failure's strings undestroyed.
        if (!done && argument == 0) {
            lua_pushlstring(state, failure.message.data(), failure.message.size());
        }
        machine->m_LimitMemory = limited;
    }
    if (done) {
        // A state that the function called, or a hook of this state that ran while it waited,
        // may have stopped the scripts of this state.
        RaiseIfStopped(state);
        return results;
    }
    // Lua names the function and the argument's actual type from the untouched stack.
    if (argument != 0) {
        return luaL_typerror(state, argument, expectedType);
    }
    return lua_error(state);
}

LuaMachine::LuaMachine(ScriptBudget * budget, const std::string & name)
    : m_Blocks(*this), m_Name(name), m_pBudget(budget ? budget : new ScriptBudget())
{
    const double making = m_pBudget->ThreadSeconds();
    m_State = lua_newstate(&Allocate, this);
    if (!m_State) {
        throw Exception("Lua initialization failed.");
    }
    lua_atpanic(m_State, &Panic);
    lua_gc(m_State, LUA_GCSTOP, 0);
    LuaLibraries::Open(m_State);
    lua_gc(m_State, LUA_GCRESTART, 0);
    // Threads that the script makes inherit the hook.
    lua_sethook(m_State, &CountInstructions, LUA_MASKCOUNT, c_CountInterval);
    if (budget) {
        m_pBudget->Join(this, m_Name);
    }
    m_pBudget->ChargeStateWork(this, making);
    m_pBudget->AddCollectable(*this);
}

LuaMachine::~LuaMachine()
{
    m_pBudget->RemoveCollectable(*this);
    const double closing = m_pBudget->ThreadSeconds();
    // Every block is freed through the allocator, which counts it out of the budget; the
    // pool's segments go with the pool.
    lua_close(m_State);
    AddHeld(-m_HeldMemory);
    m_pBudget->ChargeStateWork(this, closing);
    m_pBudget->Forget(this);
}

void * LuaMachine::Allocate(void * machine, void * block, std::size_t oldSize, std::size_t newSize)
{
    auto & self = *static_cast<LuaMachine *>(machine);
    ScriptBudget & budget = *self.m_pBudget;
    // The common blocks are made and freed here with nothing to call, so that their path saves
    // no registers: a new small block while the use is below seven eighths of the limit, where
    // there is nothing to ask (Lua tells a new block's old size as 0), and a small block freed.
    // The counts are written out rather than called: a function of the engine's shared library
    // is not inlined.
    if (!block) {
        const auto size = static_cast<long long>(newSize);
        void * const made = LuaBlockPool::IsPooled(newSize) && budget.IsMemoryQuiet(size)
                                ? self.m_Blocks.TakeAtOnce(newSize)
                                : nullptr;
        if (made) {
            budget.AddMemory(size);
            self.m_Allocated += newSize;
            return made;
        }
    } else if (newSize == 0 && LuaBlockPool::IsPooled(oldSize)) {
        budget.AddMemory(-static_cast<long long>(oldSize));
        self.m_Blocks.Give(block);
        return nullptr;
    }
    return self.Resize(block, oldSize, newSize);
}

void * LuaMachine::Resize(void * block, std::size_t oldSize, std::size_t newSize)
{
    const long long growth = static_cast<long long>(newSize) - static_cast<long long>(oldSize);
    if (growth > 0) {
        // Making a block is work that the instruction that asked for it did: '..' copies its
        // parts into the result.
        m_Allocated += static_cast<std::size_t>(growth);
        if (!m_pBudget->IsMemoryQuiet(growth) && !Admits(growth, 0)) {
            return nullptr;
        }
    }
    // Counted before the pool is asked, which may take more of the C library with the block
    // counted; taken back for a block that the pool could not make.
    m_pBudget->AddMemory(growth);
    void * const moved = m_Blocks.Resize(block, oldSize, newSize);
    if (!moved && newSize > 0) {
        m_pBudget->AddMemory(-growth);
    }
    return moved;
}

bool LuaMachine::Admits(long long growth, long long holding)
{
    if (!m_LimitMemory) {
        return true;
    }
    ScriptBudget & budget = *m_pBudget;
    const long long limit = budget.GetMemoryLimit();
    long long pressure = budget.MemoryPressure(growth, holding);
    // Past what is granted until the collection, the other states' garbage goes before the
    // block is refused: they run no code now, so they may collect here, as the growing state,
    // inside its own allocation, may not. What is left past the grant may be the growing
    // state's own garbage, which only its collection at its next instruction can tell.
    if (pressure > budget.GetMemoryGrant() && !budget.IsMemoryRefused()) {
        budget.CollectOthers(*this);
        pressure = budget.MemoryPressure(growth, holding);
    }
    const long long nextCollection = std::max(m_NextCollection, limit - limit / 8);
    if ((pressure > nextCollection || pressure > limit) && !m_CollectionDue) {
        m_CollectionDue = true;
        ScriptClock::Instance().Interrupt();
    }
    const bool granted = pressure <= budget.GetMemoryGrant() || budget.GrantBlock(growth, holding);
    if (pressure <= limit || !granted || budget.IsMemoryRefused()) {
        return budget.MayGrow(growth, holding);
    }
    return true;
}

void LuaMachine::Collect(lua_State * thread)
{
    const bool limited = m_LimitMemory;
    m_LimitMemory = false;
    lua_gc(thread, LUA_GCCOLLECT, 0);
    m_LimitMemory = limited;
}

void LuaMachine::CollectDue(lua_State * state)
{
    Collect(state);
    m_pBudget->CollectOthers(*this);
    m_pBudget->EndBlockGrant();
    m_CollectionDue = false;
    const long long limit = m_pBudget->GetMemoryLimit();
    const long long pressure = m_pBudget->MemoryPressure(0, 0);
    m_NextCollection = pressure + std::max((limit - pressure) / 2, limit / 32);
}

void LuaMachine::CollectIfDue(lua_State * state)
{
    if (!m_CollectionDue) {
        return;
    }
    CollectDue(state);
    // What is still past the limit once the garbage is gone is refused now, as it would have
    // been at once.
    m_pBudget->MayGrow(0);
}

void LuaMachine::AddHeld(long long bytes)
{
    m_HeldMemory += bytes;
    m_pBudget->AddHeldMemory(bytes);
}

long long LuaMachine::GetMemoryUse() const
{
    return static_cast<long long>(lua_gc(m_State, LUA_GCCOUNT, 0)) * 1024 + lua_gc(m_State, LUA_GCCOUNTB, 0);
}

int LuaMachine::LoadScript(const std::string & script, const std::string & name)
{
    // Lua shows a chunk name that begins with "=" as it stands.
    const std::string chunk = name.empty() ? c_ChunkName : "=" + name;
    // Only source text: a precompiled chunk would run its bytecode unchecked.
    if (!script.empty() && script[0] == LUA_SIGNATURE[0]) {
        lua_pushfstring(m_State, "%s: precompiled chunks are not accepted", name.empty() ? c_ChunkName : name.c_str());
        return LUA_ERRSYNTAX;
    }
    // The compile is a call of the state's scripts, which the clock stops at the time limit or
    // the game's end as it stops script code.
    Source source{script, chunk.c_str()};
    lua_pushcfunction(m_State, &CompileScript);
    lua_pushlightuserdata(m_State, &source);
    std::string message;
    if (CallProtected(m_State, 1, 1, message)) {
        return 0;
    }
    lua_pushlstring(m_State, message.data(), message.size());
    return LUA_ERRSYNTAX;
}

bool LuaMachine::Create(const std::string & script, RefCounterPtr<LuaMachine> & out, std::string * error,
                        const std::string & name, ScriptBudget * budget)
{
    RefCounterPtr<LuaMachine> machine(new LuaMachine(budget, name));
    if (machine->LoadScript(script, name) != 0) {
        if (error) {
            *error = lua_tostring(machine->m_State, -1);
        }
        lua_pop(machine->m_State, 1);
        return false;
    }
    out = machine;
    return true;
}

bool LuaMachine::CheckSyntax(const std::string & script, std::string * error)
{
    RefCounterPtr<LuaMachine> machine;
    return Create(script, machine, error);
}

void LuaMachine::SetBudget(ScriptBudget & budget)
{
    m_pBudget->RemoveCollectable(*this);
    m_pBudget->Forget(this);
    const long long use = GetMemoryUse();
    m_pBudget->AddMemory(-use);
    m_pBudget->AddHeldMemory(-m_HeldMemory);
    m_pBudget = &budget;
    m_pBudget->AddMemory(use);
    m_pBudget->AddHeldMemory(m_HeldMemory);
    m_pBudget->Join(this, m_Name);
    m_pBudget->AddCollectable(*this);
}

LuaMachine * LuaMachine::Find(lua_State * state)
{
    void * machine = nullptr;
    lua_getallocf(state, &machine);
    return static_cast<LuaMachine *>(machine);
}

LuaMachine * LuaMachine::FromState(lua_State * state)
{
    void * machine = nullptr;
    return lua_getallocf(state, &machine) == &Allocate ? static_cast<LuaMachine *>(machine) : nullptr;
}

void LuaMachine::BeginWait(lua_State * state)
{
    // The game's frames are no script's: the clock waits until a script runs again.
    if (Find(state)->m_pBudget->BeginWait()) {
        ScriptClock::Instance().SetRunning(nullptr);
    }
}

void LuaMachine::StartNewTurn(lua_State * state)
{
    LuaMachine * machine = Find(state);
    machine->m_pBudget->NewTurn();
    machine->m_TraceBytes = 0;
}

void LuaMachine::StopScripts(lua_State * state)
{
    Find(state)->m_pBudget->Stop();
}

void LuaMachine::CountInstructions(lua_State * state, lua_Debug * where)
{
    LuaMachine * machine = Find(state);
    {
        ScriptBudget & budget = *machine->m_pBudget;
        // The hook comes every so many instructions of every loop: the usual one, the count's
        // own with nothing asked for meanwhile, only counts, with nothing else to call.
        const int mask = lua_gethookmask(state);
        const int interval = lua_gethookcount(state);
        // A hook at every instruction is a passed limit's, which raises its error again until
        // the call has unwound; any other mask than the count alone is an interrupt's.
        const bool raising = interval == 1 && mask == LUA_MASKCOUNT;
        const bool quiet = mask == LUA_MASKCOUNT && !raising && !machine->m_CollectionDue &&
                           !ScriptClock::Instance().IsInterrupted();
        if (!quiet) {
            machine->CollectIfDue(state);
        }
        long long counted = 0;
        if (where->event == LUA_HOOKCOUNT) {
            // What the allocator handed out since is work too: the bytes that '..' or a
            // library function copied into the strings it made. It is weighed lightly, as the
            // buffers of a long result are made many times over while it grows.
            counted = interval + static_cast<long long>(machine->m_Allocated / c_AllocatedBytesPerInstruction);
            machine->m_Allocated = 0;
        }
        const bool interrupted = !quiet && ScriptClock::Instance().TakeInterrupt(state, c_CountInterval);
        if (!interrupted && !raising && !budget.IsCheckDue(counted)) {
            return;
        }
        const std::string what = budget.LimitPassed();
        if (what.empty()) {
            return;
        }
        RaiseLimit(state, *machine, what, 0);
    }
    // Raised only after the message's scope has ended: lua_error leaves by longjmp.
    lua_error(state);
}

void LuaMachine::CheckLimits(lua_State * state, long long instructions)
{
    LuaMachine * machine = Find(state);
    // The interrupt taken here may be the one that asked for the collection: a loop whose
    // growth is all in library calls runs too few instructions to reach the count hook.
    machine->CollectIfDue(state);
    ScriptClock & clock = ScriptClock::Instance();
    const bool interrupted = clock.IsInterrupted() && clock.TakeInterrupt(state, c_CountInterval);
    if (!machine->m_pBudget->IsCheckDue(std::max(instructions, 0LL)) && !interrupted) {
        return;
    }
    {
        const std::string what = machine->m_pBudget->LimitPassed();
        if (what.empty()) {
            return;
        }
        RaiseLimit(state, *machine, what, 1);
    }
    lua_error(state);
}

void LuaMachine::RaiseIfStopped(lua_State * state)
{
    LuaMachine * machine = FromState(state);
    if (!machine) {
        return;
    }
    if (!machine->m_pBudget->IsStopped(machine)) {
        return;
    }
    RaiseStop(state, *machine);
}

void LuaMachine::RaiseStop(lua_State * state, LuaMachine & machine)
{
    {
        const std::string what = machine.m_pBudget->StopMessage(&machine);
        RaiseLimit(state, machine, what, 1);
    }
    lua_error(state);
}

void LuaMachine::RaiseLimit(lua_State * state, LuaMachine & machine, std::string what, int level)
{
    // The hook's own check is about the running function, a library function's about its
    // caller; an interrupt that comes at a call or a return of a C function names the script
    // code nearest to it. Memory is the whole budget's, and is named as Lua names it.
    lua_Debug where;
    bool placed = false;
    for (; !machine.m_pBudget->IsMemoryRefused() && !placed && lua_getstack(state, level, &where); ++level) {
        placed = lua_getinfo(state, "Sl", &where) && where.currentline > 0;
    }
    what = placed ? std::string(where.short_src) + ":" + std::to_string(where.currentline) + ": " + what
                  : machine.NamedMessage(what);
    // From here every instruction raises the error again, so that a script cannot catch it
    // with pcall and go on looping: it unwinds to the machine's caller.
    lua_sethook(state, &CountInstructions, LUA_MASKCOUNT, 1);
    // The message is pushed with the memory limit lifted: an error here would leave the
    // string undestroyed.
    const bool limited = machine.m_LimitMemory;
    machine.m_LimitMemory = false;
    lua_pushlstring(state, what.data(), what.size());
    machine.m_LimitMemory = limited;
}

void LuaMachine::Trace(lua_State * state, const char * text, std::size_t size)
{
    LuaMachine * machine = Find(state);
    if (machine->m_TraceBytes >= c_TraceLimit || !ScriptLogShare::Admit(std::min(size, c_TraceLimit) + 1)) {
        return;
    }
    const std::size_t room = c_TraceLimit - machine->m_TraceBytes;
    const std::size_t kept = std::min(size, room);
    // The line end counts too, so that empty lines cannot go on for ever.
    machine->m_TraceBytes += kept + 1;
    std::string line(text, kept);
    if (kept < size) {
        machine->m_TraceBytes = c_TraceLimit;
        line += c_TraceCutNote;
    }
    line += '\n';
    LuaTraceOutput::Write(line);
}

void LuaMachine::PushFunction(lua_State * state, const char * name, const ScriptSignature & signature,
                              HostFunction function)
{
    LuaFunction gated = HostFunctionGate::Wrap(name, signature, std::move(function));
    if (!FromState(state)) {
        HostFunctionGate::PushUnbudgeted(state, std::move(gated));
        return;
    }
    void * memory = lua_newuserdata(state, sizeof(LuaFunction));
    new (memory) LuaFunction(std::move(gated));
    if (luaL_newmetatable(state, c_FunctionMetatable)) {
        lua_pushcfunction(state, &CollectFunction);
        lua_setfield(state, -2, "__gc");
    }
    lua_setmetatable(state, -2);
    lua_pushcclosure(state, &CallFunction, 1);
}

void LuaMachine::RegisterFunction(const std::string & name, const ScriptSignature & signature, HostFunction function)
{
    lua_pushlstring(m_State, name.data(), name.size());
    PushFunction(m_State, name.c_str(), signature, std::move(function));
    lua_rawset(m_State, LUA_GLOBALSINDEX);
}

void LuaMachine::SetGlobal(lua_State * state, const char * name)
{
    lua_pushcfunction(state, [](lua_State * called) {
        // The game sets globals on a state before its script runs: one that is stopped then
        // fails here, whether or not the clock's interrupt has come.
        RaiseIfStopped(called);
        lua_settable(called, LUA_GLOBALSINDEX);
        return 0;
    });
    lua_insert(state, -2);
    lua_pushstring(state, name);
    lua_insert(state, -2);
    LuaMachine * machine = Find(state);
    std::string message;
    const bool done = machine->CallProtected(state, 2, 0, message);
    machine->FinishCall(done, message, nullptr);
    if (!done) {
        throw Exception(message);
    }
}

bool LuaMachine::TakeQuitRequest()
{
    lua_getfield(m_State, LUA_REGISTRYINDEX, c_QuitRequestedKey);
    const bool requested = lua_toboolean(m_State, -1) != 0;
    lua_pop(m_State, 1);
    lua_pushnil(m_State);
    lua_setfield(m_State, LUA_REGISTRYINDEX, c_QuitRequestedKey);
    return requested;
}

bool LuaMachine::CallProtected(lua_State * thread, int arguments, int results, std::string & message)
{
    ScriptBudget & budget = *m_pBudget;
    m_StoppedByLimit = false;
    if (!LuaStackBound::HasRoom()) {
        lua_pop(thread, arguments + 1);
        message = NamedMessage(LuaStackBound::c_Message);
        return false;
    }
    if (!budget.Enter(this)) {
        lua_pop(thread, arguments + 1);
        message = NamedMessage("script calls nested more than " + std::to_string(ScriptBudget::c_DepthLimit) +
                               " deep in the engine");
        return false;
    }
    const bool outerLimit = m_LimitMemory;
    m_LimitMemory = true;
    ScriptClock & clock = ScriptClock::Instance();
    lua_State * const caller = clock.SetRunning(thread);
    const int status = lua_pcall(thread, arguments, results, 0);
    // The call ended before its next instruction collected: the next growth past the limit
    // is decided on what is live.
    if (m_CollectionDue) {
        CollectDue(thread);
    }
    clock.SetRunning(caller);
    m_LimitMemory = outerLimit;
    budget.Leave();
    // Setting the hook restarts its count, so it is set only where a passed limit or an
    // interrupt changed it: set after every call, it would leave the instructions of calls
    // shorter than the interval uncounted, and a chain of hooks and snippets entering one
    // another, each a few instructions long, would run without limit.
    if (lua_gethookcount(thread) != c_CountInterval || lua_gethookmask(thread) != LUA_MASKCOUNT) {
        lua_sethook(thread, &CountInstructions, LUA_MASKCOUNT, c_CountInterval);
    }
    if (status == 0) {
        return true;
    }
    m_StoppedByLimit = status == LUA_ERRMEM || !budget.SpentMessage(this).empty();
    if (budget.IsStoppedForItsShare(this)) {
        budget.ClearStopped(this);
    }
    message = ErrorMessage(thread, status);
    lua_pop(thread, 1);
    // Lua does not collect when an allocation fails: what the failed call left is garbage
    // that would fail the next call at once. Collecting it is the state's own time.
    if (budget.IsMemoryRefused() || status == LUA_ERRMEM) {
        budget.ClearMemoryRefusal();
        const double collecting = budget.ThreadSeconds();
        lua_gc(m_State, LUA_GCCOLLECT, 0);
        budget.ChargeStateWork(this, collecting);
    }
    return false;
}

bool LuaMachine::RefuseSpent(int arguments, std::string & message)
{
    // A call made while the game ends, from inside a script that is stopping, does not start.
    std::string spent = m_pBudget->SpentBeforeCall(this);
    if (spent.empty() && m_pBudget->GetDepth() > 0) {
        spent = m_pBudget->StopMessage(this);
    }
    if (spent.empty()) {
        return false;
    }
    lua_pop(m_State, arguments + 1);
    // A call that only waits for the next turn, its state not stopped, has spent nothing.
    m_StoppedByLimit = !m_pBudget->SpentMessage(this).empty();
    message = NamedMessage(spent);
    if (m_pBudget->IsStoppedForItsShare(this)) {
        m_pBudget->ClearStopped(this);
    }
    return true;
}

std::string LuaMachine::NamedMessage(const std::string & what) const
{
    const std::string name = m_Name.empty() ? "[string \"" + std::string(c_ChunkName) + "\"]" : m_Name;
    return name + ": " + what;
}

std::string LuaMachine::ErrorMessage(lua_State * thread, int status) const
{
    return CutText(RawErrorMessage(thread, status), c_MessageLimit, c_MessageLines);
}

std::string LuaMachine::RawErrorMessage(lua_State * thread, int status) const
{
    if (status == LUA_ERRMEM) {
        return NamedMessage(m_pBudget->MemoryMessage());
    }
    // A script may raise any value; only strings and numbers have a text, and a table's
    // __tostring is script code that is not run here.
    if (!lua_isstring(thread, -1)) {
        return NamedMessage(std::string("error object is a ") + luaL_typename(thread, -1) + " value");
    }
    const std::string message = lua_tostring(thread, -1);
    const bool bare = status == LUA_ERRERR || std::any_of(std::begin(c_BareErrors), std::end(c_BareErrors),
                                                          [&message](const char * error) { return message == error; });
    return bare ? NamedMessage(message) : message;
}

void LuaMachine::FinishCall(bool done, const std::string & message, std::string * error)
{
    if (TakeQuitRequest()) {
        throw impl::QuitException();
    }
    if (!done && error) {
        *error = message;
    }
}

bool LuaMachine::Execute(int results, std::string * error)
{
    if (m_Executing) {
        return false;
    }
    // The script is consumed by its run; calling below an empty stack would corrupt the state.
    if (lua_gettop(m_State) == 0) {
        if (error) {
            *error = c_NothingToCallMessage;
        }
        return false;
    }
    m_Executing = true;
    std::string message;
    const bool done = !RefuseSpent(0, message) && CallProtected(m_State, 0, results, message);
    m_Executing = false;
    FinishCall(done, message, error);
    return done;
}

bool LuaMachine::Call(int arguments, int results, std::string * error)
{
    std::string message;
    const bool done = !RefuseSpent(arguments, message) && CallProtected(m_State, arguments, results, message);
    FinishCall(done, message, error);
    return done;
}

} // namespace zyn
