#pragma once

#include "engine/runtime/RefCounter.h"

#include <chrono>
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
// loadfile, load or newproxy, and loadstring only for source text). A script that runs on
// between two turns of the game for more instructions than its limit (one count for all its
// coroutines), for longer than its time limit (seconds of its thread's processor time), or
// while the program is asked to end, ends with an error, which pcall and xpcall cannot hold;
// so does one that uses more memory than its memory limit. Library functions whose one call
// may do much work count it towards the instruction limit (LuaWork), texts that would hold
// the compiler are refused before they are compiled (LuaCompiler), trace output never waits
// for its reader, and collectgarbage has no option that stops the collector.
class LuaMachine : public RefCounter {
public:
    static constexpr long long c_DefaultInstructionLimit = 10000000;
    static constexpr long long c_DefaultMemoryLimit = 64LL << 20;
    static constexpr double c_DefaultTimeLimit = 5.0;
    // Bytes of trace output that a state writes between two turns of the game.
    static constexpr std::size_t c_TraceLimit = 65536;

    ~LuaMachine() override;
    LuaMachine(const LuaMachine &) = delete;
    LuaMachine & operator=(const LuaMachine &) = delete;

    // Compiles the script, which stays on the stack unrun. On a compile error stores the
    // message in *error (when given), leaves out alone and returns false. Messages place
    // their lines in the script by name ("levels.xml: mill/Intro:3:"); without one Lua calls
    // the script [string "?"].
    static bool Create(const std::string & script, RefCounterPtr<LuaMachine> & out, std::string * error,
                       const std::string & name = std::string());
    // True when the script compiles; otherwise false with the compiler's message.
    static bool CheckSyntax(const std::string & script, std::string * error);

    // How many instructions a run of the script, or of a function called into it, may take
    // between two turns of the game; at least 1.
    void SetInstructionLimit(long long limit);
    long long GetInstructionLimit() const { return m_InstructionLimit; }
    // The bytes of memory that the state may hold while script code runs; at least 1 MB.
    void SetMemoryLimit(long long bytes);
    long long GetMemoryLimit() const { return m_MemoryLimit; }
    long long GetMemoryUse() const { return m_MemoryUse; }
    // How long a run of the script, or of a function called into it, may take between two
    // turns of the game.
    void SetTimeLimit(double seconds) { m_TimeLimit = seconds; }
    // The game has taken a turn (drawn a frame) while a function of the script waited: the
    // script that runs in the state counts its instructions, time and trace output anew.
    static void ResetInstructionCount(lua_State * state);
    // For the library functions of the state: counts instructions (the work of a call that
    // the count hook does not see) and raises the error of the limits once they are passed,
    // at the position of the calling script. Lua errors leave by longjmp: only frames
    // without objects to destroy may lie between here and the script.
    static void CheckLimits(lua_State * state, long long instructions = 0);
    // Writes the text and a line end to the standard output, up to the state's trace limit
    // between two turns of the game; the first text past it is cut with a note. What the
    // output cannot take at once is dropped, and told of before the next line that gets
    // through.
    static void Trace(lua_State * state, const char * text, std::size_t size);

    // Pushes a Lua function that calls function with C++ exceptions kept on this side of Lua.
    // Every C function given to Lua goes through here.
    static void PushFunction(lua_State * state, LuaFunction function);
    // Makes function the global name.
    void RegisterFunction(const std::string & name, LuaFunction function);
    // Pops the value on top of the stack into the global name as a script's assignment
    // would, the metamethods of the globals included, in a protected call under the state's
    // limits. Throws LuaError with the message when it fails.
    static void SetGlobal(lua_State * state, const char * name);

    // Runs the compiled script, leaving results values on the stack. False with the error
    // message when it fails, or at once when called from inside the running script. Throws
    // impl::QuitException when a function of the script asked to quit.
    bool Execute(int results, std::string * error);
    bool IsExecuting() const { return m_Executing; }
    // Calls the function that lies below the arguments values on the stack, leaving results
    // values, also while the script executes (event hooks run above a waiting script). False
    // with the error message, which is popped, when it raised an error. Throws
    // impl::QuitException like Execute.
    bool Call(int arguments, int results, std::string * error);

    operator lua_State *() const { return m_State; }

private:
    using Clock = std::chrono::steady_clock;
    // When a turn began, on the wall clock and in the processor time of the script's thread.
    struct TurnStart {
        Clock::time_point wall;
        double processor;
        static TurnStart Now();
    };

    LuaMachine();
    void OpenLibraries();
    int LoadScript(const std::string & script, const std::string & name);
    static void * Allocate(void * machine, void * block, std::size_t oldSize, std::size_t newSize);
    // The count hook: raises the error once the running call is past a limit.
    static void CountInstructions(lua_State * state, lua_Debug * where);
    static LuaMachine * Find(lua_State * state);
    // What the error of a passed limit says after its position; empty within the limits.
    std::string LimitPassed();
    // A function offered to scripts runs with the memory limit lifted, so that its pushes
    // cannot raise an error across its C++ frames.
    static int CallFunction(lua_State * state);

    // Whether a function of the script threw impl::QuitException since the last call.
    bool TakeQuitRequest();
    // A protected call; on an error its message is popped into message.
    bool CallProtected(int arguments, int results, std::string & message);
    // The message of a failed call, naming the script where Lua's own message does not.
    std::string ErrorMessage(int status) const;
    // Throws impl::QuitException when it was asked for, else hands the message on.
    void FinishCall(bool done, const std::string & message, std::string * error);

    lua_State * m_State = nullptr;
    std::string m_Name;
    bool m_Executing = false;
    long long m_InstructionLimit = c_DefaultInstructionLimit;
    // Instructions of the innermost running call since it began or the game last took a turn.
    long long m_Instructions = 0;
    double m_TimeLimit = c_DefaultTimeLimit;
    // When the innermost running call began or the game last took a turn.
    TurnStart m_TurnStart;
    Clock::time_point m_LastQuitCheck;
    // Set once the program was asked to end while the script ran: the run stops.
    bool m_Stopping = false;
    long long m_MemoryLimit = c_DefaultMemoryLimit;
    long long m_MemoryUse = 0;
    // Whether script code runs, so that the memory limit holds.
    bool m_LimitMemory = false;
    std::size_t m_TraceBytes = 0;
};

// Cuts the named snippet out of a script, where snippets sit in long comments that begin
// "--[[snippet NAME". False, with snippet untouched, when there is no snippet of that name.
bool ExtractLuaSnippet(const std::string & name, const std::string & script, std::string & snippet);

} // namespace zyn
