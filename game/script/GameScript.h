#pragma once

#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/ScriptBudget.h"
#include "engine/sound/Sound.h"
#include "game/script/ScriptFunction.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace TarnelCore {

class GameScriptCallbacks;
class GameScriptCallbacksList;
class GameScriptHost;
class LevelGameState;
class LevelScript;

// The level scripts of the game runner: the registry of script functions, and the checkpoint
// count by which a script that is started again replays with stand-in functions up to where
// it was left and then goes on live. A level script runs whole inside one call; its waits run
// game-screen loops from inside it, and the end of its location loop unwinds it by the Lua
// error "scriptbreak".
class GameScript {
public:
    using Functions = std::vector<zyn::RefCounterPtr<ScriptFunction>>;

    static constexpr const char * c_ScriptBreak = "scriptbreak";
    static constexpr const char * c_InitLevel = "~init";

    GameScript();
    ~GameScript();
    GameScript(const GameScript &) = delete;
    GameScript & operator=(const GameScript &) = delete;

    const Functions & GetFunctions() const { return m_Functions; }
    // "EndScript", "Checkpoint", "IsBeforeCheckpoint" and every live function, as globals.
    // Each function of the registry first reads the runner's global, in either mode, then
    // passes the gate (ScriptGate). Throws zyn::LuaError when a metamethod that the script set
    // on its globals fails; raises a Lua error, before it changes anything, on a state that
    // the engine did not make.
    void RegisterFunctions(lua_State * state) const;
    // "Checkpoint", "IsBeforeCheckpoint" and every replay function; no "EndScript". The same
    // gate and the same refusal of a state that the engine did not make.
    void RegisterReplayFunctions(lua_State * state) const;
    // Script code beside the level script's own runs while one lives: a hook, a function
    // that a script calls in a snippet, or a snippet's body as it loads. What it waits for
    // is not a step of the level script's story: a restart of the level script replays only
    // the waits of its own code, so those of the hooks must not raise its checkpoint.
    class HookScope {
    public:
        explicit HookScope(GameScript & script) : m_Script(script) { ++m_Script.m_HookDepth; }
        ~HookScope() { --m_Script.m_HookDepth; }
        HookScope(const HookScope &) = delete;
        HookScope & operator=(const HookScope &) = delete;

    private:
        GameScript & m_Script;
    };

    // True while script code beside the level script's own runs (HookScope), one hook inside
    // another's wait included: the level script's own code waits under it.
    bool IsHookRunning() const { return m_HookDepth > 0; }

    // The level's end, as the level flow brings it. The level script, whose search is over,
    // goes on first with its story, in its own location, and the level's end (its popups, and
    // the player's answer that ends the location loop) comes after it. A search that ends
    // while hooks wait holds the level's end until they are over, and meanwhile every wait of
    // a hook breaks: the level script cannot go on under a hook. A new location loop has none.
    enum class e_LevelEnd { None, Held, Shown };
    void SetLevelEnd(e_LevelEnd end);
    e_LevelEnd GetLevelEnd() const { return m_LevelEnd; }
    // The level script's own wait that the level's end cuts: said once in the log, at the
    // script's line, since the lines after it never run.
    void TellStoryCut(lua_State * state);

    // One more checkpoint of the level script's own code; raises the level's stored
    // checkpoint past the replay target, and turns the state live when the count reaches
    // it. One that a hook counts (HookScope) is none.
    void CountCheckpoint(lua_State * state);
    bool IsBeforeCheckpoint() const;
    std::int32_t GetCheckpointCount() const { return m_CheckpointCount; }
    std::int32_t GetReplayTarget() const { return m_ReplayTarget; }

    // The level whose script runs now (the init script's while it runs); null between runs.
    LevelScript * GetLevelScript() const { return m_pLevelScript.Get(); }
    void SetLevelScript(LevelScript * level);

    // Keeps the type's volume from before the script first changed it.
    void SaveSoundVolume(zyn::e_SoundType type);
    void RestoreSoundVolumes();

    // The game has shown a frame: the level's scripts together, its state, its hooks and its
    // snippets, count their instructions and time anew, the snippets that waited load, those
    // stopped for their share go, and the hook calls refused in the last frame because the
    // budget was spent are made.
    void NewTurn();
    // The snippets of the location loop that runs, null between loops.
    void SetSnippets(GameScriptCallbacksList * snippets) { m_pSnippets = snippets; }
    // Script code that the game itself starts while no script runs (a location's init script,
    // each saved snippet that loads at a location's start) begins a turn of its own: what ran
    // before it spent nothing of its share. Inside a running script the turn goes on.
    void BeginOwnTurn();
    // What all the game's script states spend, and what the engine's work for them costs.
    zyn::ScriptBudget & GetBudget() const { return *m_pBudget; }
    // The callbacks hold refused calls for the next turn; they leave the list when they go.
    void DeferCalls(GameScriptCallbacks & callbacks);
    void CancelDeferredCalls(GameScriptCallbacks & callbacks);

    // What error messages call the script of a level: "levels.xml: mill/WordListLevel".
    static std::string ScriptName(const std::string & location, const std::string & level);
    // The name of a callback snippet's script: its level's name and then the snippet's.
    static std::string SnippetName(const std::string & location, const std::string & level,
                                   const std::string & snippet);
    // The level's ScriptName of a script or snippet that runs in the machine: the log share
    // that what they cause counts against.
    static std::string LevelName(const zyn::LuaMachine & machine);
    // The error of a script that failed, led by the script's name where it does not name it
    // already (an error that a function of the game raised, or one without a position).
    static std::string NamedError(const zyn::LuaMachine & machine, const std::string & error);
    // A fresh Lua state with the script compiled under the name, spending from the budget of
    // all the game's script states under the limits of the project settings, with the host's
    // globals set; throws zyn::Exception with Lua's message when it does not compile, or with
    // the limit's when the budget stopped its making or compile (which are its time), and
    // zyn::impl::QuitException when the game's end stopped the compile: no fault of the script.
    zyn::RefCounterPtr<zyn::LuaMachine> CreateMachine(GameScriptHost & host, const std::string & text,
                                                      const std::string & name = std::string());
    // Runs the level's script for the current level of the current location, replaying up to
    // its stored checkpoint, and stores the count reached. Its event hooks hear the game from
    // just before the script runs until the returned callbacks go. A failure other than
    // "scriptbreak" throws zyn::Exception with the message. Sound volumes and the time factor
    // are restored in either case. Null, with nothing run or stored, when the game's end
    // stopped the compile: the game's loop takes the end.
    zyn::RefCounterPtr<GameScriptCallbacks> RunLevelScript(GameScriptHost & host, LevelScript & level);
    // The current location's "~init" script, live, unless it has run since its level state
    // was reset; it counts as run also when it ended by "scriptbreak", and not when the game's
    // end stopped its compile.
    void RunInitScript(GameScriptHost & host);
    // Runs a cheat script whose functions are registered; its one result, a string or a
    // number, names the next level: "" when it names none. Any failure throws.
    static std::string RunCheatScript(zyn::LuaMachine & machine);

private:
    class LevelRun;

    // CreateMachine, or null when the game's end stopped the compile.
    zyn::RefCounterPtr<zyn::LuaMachine> CreateUnlessEnding(GameScriptHost & host, const std::string & text,
                                                           const std::string & name);
    // RegisterFunctions for a script that has ended: a failure throws zyn::Exception.
    void RegisterFinalFunctions(lua_State * state) const;

    Functions m_Functions;
    std::int32_t m_ReplayTarget = 0;
    std::int32_t m_CheckpointCount = 0;
    // Hooks under way, one inside another's wait.
    int m_HookDepth = 0;
    e_LevelEnd m_LevelEnd = e_LevelEnd::None;
    bool m_StoryCutTold = false;
    std::array<float, zyn::c_SoundTypeCount> m_SavedVolumes;
    zyn::RefCounterPtr<LevelScript> m_pLevelScript;
    zyn::RefCounterPtr<LevelGameState> m_pLevelState;
    zyn::RefCounterPtr<zyn::ScriptBudget> m_pBudget;
    // The callbacks with refused calls: those of the turn that begins, and those of the next.
    GameScriptCallbacksList * m_pSnippets = nullptr;
    std::vector<GameScriptCallbacks *> m_DueCalls;
    std::vector<GameScriptCallbacks *> m_DeferredCalls;
};

} // namespace TarnelCore
