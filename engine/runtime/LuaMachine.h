#pragma once

#include "engine/runtime/HostFunctionGate.h"
#include "engine/runtime/LuaBlockPool.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/ScriptBudget.h"

#include <cstddef>
#include <functional>
#include <string>

struct lua_Debug;
struct lua_State;

namespace zyn {

// A function that the engine offers to scripts. It may throw Exception or LuaError: the
// script then sees a Lua error with the message. impl::QuitException ends the script and is thrown again by
// LuaMachine::Execute once the script has returned.
using LuaFunction = std::function<int(lua_State *)>;

// One Lua state holding one compiled script. Scripts come with the game's data, which may be
// anyone's: they get the base, table, string and math libraries and nothing that reaches
// files, programs or the interpreter's insides (no io, os, package or debug, no dofile,
// loadfile, load or newproxy, and loadstring only for source text). The state spends from a
// budget (ScriptBudget), its own or one that it shares with other states: a script that runs
// on between two turns of the game for more instructions than its limit (one count for all
// the coroutines and states of the budget), for longer than its time limit (seconds of its
// thread's processor time), that asks for more memory than the limit lets the states hold,
// or that runs on while the program is asked to end, ends with an error, which pcall and
// xpcall cannot hold. Calls from the engine into the budget's scripts nest only to the
// budget's depth. Library functions whose one call may do much work count it towards the
// instruction limit (LuaWork), texts that would hold the compiler are refused before they
// are compiled and the compiler takes the clock's interrupt between the pieces of text that it
// reads (LuaCompiler), trace output never waits for its reader, and collectgarbage
// has no option that stops the collector.
//
// Time is not counted in instructions: one instruction may do work in proportion to its
// operands ('<' compares two strings to their first difference, '..' copies its parts), and
// every coroutine starts a count of its own. The ScriptClock interrupts the thread that runs
// when a limit of time passes or the game ends; the machine tells it which thread runs at
// every call and resume. The count hook only counts towards the instruction limit.
class LuaMachine : public RefCounter, private LuaBlockPool::Account, private ScriptBudget::Collectable {
public:
    // Bytes of trace output that a state writes between two turns of the game.
    static constexpr std::size_t c_TraceLimit = 65536;
    // The bytes and lines of an error message that leave the state: a script may raise any
    // text, and the message goes to the log and the error box.
    static constexpr std::size_t c_MessageLimit = 2048;
    static constexpr std::size_t c_MessageLines = 20;
    // Instructions between two calls of the count hook, which counts them towards the
    // instruction limit. A coroutine counts at least this much: one that ends sooner never
    // reaches the hook.
    static constexpr int c_CountInterval = 1000;

    ~LuaMachine() override;
    LuaMachine(const LuaMachine &) = delete;
    LuaMachine & operator=(const LuaMachine &) = delete;

    // Compiles the script, which stays on the stack unrun. On a compile error, or when the
    // clock stopped the compile (a limit of the state's budget, the game's end), stores the
    // message in *error (when given), leaves out alone and returns false. Messages place their
    // lines in the script by name ("levels.xml: mill/Intro:3:"); without one Lua calls the
    // script [string "?"]. Given a budget, the state spends from it under the name from the
    // start (SetBudget): making the state and compiling its script are its time there, so that
    // the frame bound holds the compile, and a state of a name that the frame bound stopped
    // within its window compiles nothing. Without one the state has a budget of its own.
    static bool Create(const std::string & script, RefCounterPtr<LuaMachine> & out, std::string * error,
                       const std::string & name = std::string(), ScriptBudget * budget = nullptr);
    // True when the script compiles; otherwise false with the compiler's message.
    static bool CheckSyntax(const std::string & script, std::string * error);

    // The state spends from the budget from now on, under its name, and its memory counts
    // there. A state made without one has a budget of its own, which starts a turn at each
    // outermost call.
    void SetBudget(ScriptBudget & budget);
    ScriptBudget & GetBudget() const { return *m_pBudget; }
    // The limits of the state's budget.
    void SetInstructionLimit(long long limit) { m_pBudget->SetInstructionLimit(limit); }
    long long GetInstructionLimit() const { return m_pBudget->GetInstructionLimit(); }
    void SetMemoryLimit(long long bytes) { m_pBudget->SetMemoryLimit(bytes); }
    long long GetMemoryLimit() const { return m_pBudget->GetMemoryLimit(); }
    void SetTimeLimit(double seconds) { m_pBudget->SetTimeLimit(seconds); }
    // The bytes that Lua counts for this state, garbage that its collector has not reached
    // included (collectgarbage('count') tells the same): Lua's own count, which the budget's
    // follows block by block.
    long long GetMemoryUse() const;
    // The bytes that this state's block pool holds of the C library, what it keeps for later
    // included.
    long long GetHeldMemory() const { return m_HeldMemory; }
    const std::string & GetName() const { return m_Name; }
    // The game has taken a turn (drawn a frame) while a function of the script waited: the
    // scripts of the state's budget count their instructions and time anew, and the state
    // its trace output.
    static void StartNewTurn(lua_State * state);
    // A function of the script is about to let the game take turns: what the game does
    // meanwhile is not the scripts' time in the frame.
    static void BeginWait(lua_State * state);
    // The game is ending: the script that runs in the state, and every script of its budget,
    // stops at its next instruction, whatever it catches.
    static void StopScripts(lua_State * state);
    // For the library functions of the state: counts instructions (the work of a call that
    // the count hook does not see) and raises the error of the limits once they are passed,
    // at the position of the calling script. Lua errors leave by longjmp: only frames
    // without objects to destroy may lie between here and the script.
    static void CheckLimits(lua_State * state, long long instructions = 0);
    // For the functions through which control comes back to script code from a call that may
    // have been stopped (resume and wrap, pcall, xpcall, a host function): once the budget has
    // stopped the state's scripts (a limit passed, the game ending), raises that stop again at
    // the position of the calling script, so that no coroutine and no protected call can hold
    // it and hand control back to script code that goes on.
    static void RaiseIfStopped(lua_State * state);
    // Writes the text and a line end to the standard output, up to the state's trace limit
    // between two turns of the game; the first text past it is cut with a note. What the
    // output cannot take at once is dropped, and told of before the next line that gets
    // through.
    static void Trace(lua_State * state, const char * text, std::size_t size);

    // Pushes a Lua function that calls function, once the call passed its declaration
    // (HostFunctionGate), with C++ exceptions kept on this side of Lua. Every function that
    // the engine offers to scripts goes through here; on a state that the engine did not make
    // it runs without a budget.
    static void PushFunction(lua_State * state, const char * name, const ScriptSignature & signature,
                             HostFunction function);
    // Makes function the global name.
    void RegisterFunction(const std::string & name, const ScriptSignature & signature, HostFunction function);
    // Pops the value on top of the stack into the global name as a script's assignment
    // would, the metamethods of the globals included, in a protected call on the given
    // thread (a coroutine's, when one runs) under the budget. Throws Exception with the
    // message when it fails: the game calls it from its own code too, where a state that the
    // budget stopped before it ran must end its script as any script error does, and inside a
    // function offered to scripts the wrapper turns it into the script's error.
    static void SetGlobal(lua_State * state, const char * name);

    // Runs the compiled script, leaving results values on the stack. False with the error
    // message when it fails, or at once when called from inside the running script. Throws
    // impl::QuitException when a function of the script asked to quit.
    bool Execute(int results, std::string * error);
    bool IsExecuting() const { return m_Executing; }
    // Calls the function that lies below the arguments values on the stack, leaving results
    // values, also while the script executes (event hooks run above a waiting script). False
    // with the error message, which is popped, when it raised an error or calls nest too
    // deep. Throws impl::QuitException like Execute.
    bool Call(int arguments, int results, std::string * error);
    // Whether the last call that failed was stopped by a limit of the budget (instructions,
    // memory, or this state's time or frames), rather than by an error of its own or the end
    // of the game.
    bool WasStoppedByLimit() const { return m_StoppedByLimit; }

    operator lua_State *() const { return m_State; }
    // The machine that made the state (or the coroutine); null for a state that the engine
    // did not make, such as a host program's own, whose functions do not know the budget.
    static LuaMachine * FromState(lua_State * state);

private:
    // A state of the budget, or of one of its own when none is given.
    LuaMachine(ScriptBudget * budget, const std::string & name);
    int LoadScript(const std::string & script, const std::string & name);
    static void * Allocate(void * machine, void * block, std::size_t oldSize, std::size_t newSize);
    // Every resize that Allocate does not do inline: blocks that grow or shrink, those past the
    // pool's sizes, and new ones near the limit or when the size's page is full.
    void * Resize(void * block, std::size_t oldSize, std::size_t newSize);
    // What Lua counts for the states, and what their block pools hold, grow only within the
    // budget's limit while script code runs (ScriptBudget::MemoryPressure). Near the limit
    // much of it may be garbage that Lua's collector has not reached: the states collect it at
    // the growing one's next instruction (CollectDue), where Lua may collect, as the allocator
    // may not, so that the next blocks reuse what it frees. Past the limit the growth is
    // granted, up to a quarter more than the limit, until that collection tells what is live;
    // a block past that grant is weighed only once the other states, which may collect at
    // once, have collected theirs, and is then granted until the collection too when it and
    // the blocks granted with it could fit after it (ScriptBudget::GrantBlock, which bounds
    // what the states hold meanwhile).
    bool Admits(long long growth, long long holding);
    // The block pool asks to hold more of the C library: below seven eighths of the limit
    // there is nothing to ask, as for the use.
    bool MayGrow(long long bytes) override { return m_pBudget->IsHoldingQuiet(bytes) || Admits(0, bytes); }
    void AddHeld(long long bytes) override;
    // The full collection that MayGrow asked for, where Lua may collect: the count hook, or
    // after a call. The budget's other states collect with this one: their garbage counts
    // against the same limit. What the collector makes meanwhile shrinks the state and is
    // never refused.
    void CollectDue(lua_State * state);
    // A full collection of the state on the thread, which runs there (the growing state) or
    // waits in a function of the game or between calls (another state of the budget).
    void Collect(lua_State * thread);
    void CollectGarbage() override { Collect(m_State); }
    // At the count hook and the library functions' checks: the collection, if one is due,
    // and the refusal of what is still past the limit after it.
    void CollectIfDue(lua_State * state);
    // Raises the error of the passed limit described by what, from the library function
    // called at the level of the stack or the count hook (level 0).
    static void RaiseLimit(lua_State * state, LuaMachine & machine, std::string what, int level);
    // RaiseIfStopped's error, apart so that the check costs no frame for the message.
    static void RaiseStop(lua_State * state, LuaMachine & machine);
    // The count hook, and the clock's interrupt: raises the error once the running call is
    // past a limit.
    static void CountInstructions(lua_State * state, lua_Debug * where);
    static LuaMachine * Find(lua_State * state);
    // A function offered to scripts runs with the memory limit lifted, so that its pushes
    // cannot raise an error across its C++ frames.
    static int CallFunction(lua_State * state);

    // Whether a function of the script threw impl::QuitException since the last call.
    bool TakeQuitRequest();
    // A protected call on the thread; on an error its message is popped into message.
    bool CallProtected(lua_State * thread, int arguments, int results, std::string & message);
    // Script code does not start on a spent budget: its limits are checked only every so many
    // instructions, and calls that enter one another, each shorter than that, would branch
    // on past them. True, with the function and its arguments popped, when it is refused.
    bool RefuseSpent(int arguments, std::string & message);
    // The message on top of the thread's stack of a failed call, naming the script where
    // Lua's own message does not, cut to the message limit.
    std::string ErrorMessage(lua_State * thread, int status) const;
    std::string RawErrorMessage(lua_State * thread, int status) const;
    // The message of a limit's error, with the script's name in place of a position.
    std::string NamedMessage(const std::string & what) const;
    // Throws impl::QuitException when it was asked for, else hands the message on.
    void FinishCall(bool done, const std::string & message, std::string * error);

    // Made before the state and destroyed after it, which frees its blocks into it.
    LuaBlockPool m_Blocks;
    lua_State * m_State = nullptr;
    std::string m_Name;
    bool m_Executing = false;
    bool m_StoppedByLimit = false;
    RefCounterPtr<ScriptBudget> m_pBudget;
    long long m_HeldMemory = 0;
    // Whether script code runs, so that the memory limit holds.
    bool m_LimitMemory = false;
    // Whether MayGrow asked for a full collection that has not run yet.
    bool m_CollectionDue = false;
    // The memory pressure before the next collection is asked for (0: seven eighths of the
    // limit). A collection that leaves them near the limit moves it on by a good step,
    // so that live data near the limit is not collected again for every block it grows by.
    long long m_NextCollection = 0;
    std::size_t m_TraceBytes = 0;
    // Bytes handed out since the count hook last ran.
    std::size_t m_Allocated = 0;
};

} // namespace zyn
