#pragma once

#include "engine/runtime/RefCounter.h"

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
// loadfile, load or newproxy, and loadstring only for source text). A script that runs on for
// more instructions than its limit without the game taking a turn ends with an error, which
// pcall and xpcall cannot hold.
class LuaMachine : public RefCounter {
public:
    static constexpr long long c_DefaultInstructionLimit = 10000000;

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
    // The game has taken a turn (drawn a frame) while a function of the script waited: the
    // script that runs in the state counts its instructions anew.
    static void ResetInstructionCount(lua_State * state);

    // Pushes a Lua function that calls function with C++ exceptions kept on this side of Lua.
    // Every C function given to Lua goes through here.
    static void PushFunction(lua_State * state, LuaFunction function);
    // Makes function the global name.
    void RegisterFunction(const std::string & name, LuaFunction function);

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
    LuaMachine();
    void OpenLibraries();
    int LoadScript(const std::string & script, const std::string & name);
    // The count hook: raises the error once the running call is past its limit.
    static void CountInstructions(lua_State * state, lua_Debug * where);
    static LuaMachine * Find(lua_State * state);

    // Whether a function of the script threw impl::QuitException since the last call.
    bool TakeQuitRequest();
    // A protected call; on an error its message is popped into message.
    bool CallProtected(int arguments, int results, std::string & message);
    // Throws impl::QuitException when it was asked for, else hands the message on.
    void FinishCall(bool done, const std::string & message, std::string * error);

    lua_State * m_State;
    bool m_Executing = false;
    long long m_InstructionLimit = c_DefaultInstructionLimit;
    // Instructions of the innermost running call since it began or the game last took a turn.
    long long m_Instructions = 0;
};

// Cuts the named snippet out of a script, where snippets sit in long comments that begin
// "--[[snippet NAME". False, with snippet untouched, when there is no snippet of that name.
bool ExtractLuaSnippet(const std::string & name, const std::string & script, std::string & snippet);

} // namespace zyn
