#include "game/script/GameScript.h"

#include "engine/graphics/timing/RendererClock.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/LuaError.h"
#include "engine/runtime/ScriptLogShare.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelScript.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/Location.h"
#include "game/script/GameScriptCallbacks.h"
#include "game/script/GameScriptCallbacksList.h"
#include "game/script/GameScriptHost.h"
#include "game/script/ScriptFunctionRegistry.h"
#include "game/script/ScriptGate.h"
#include "game/script/ScriptGlobals.h"

#include <lua5.1/lua.hpp>

#include <algorithm>

namespace TarnelCore {
namespace {

constexpr float c_VolumeUnchanged = -1.0f;
constexpr char c_SnippetSeparator[] = " snippet ";

// The runner's own functions take no arguments. The script may have put a metamethod on its
// globals by the time a checkpoint or its end registers the functions: the gate's assignment
// runs it protected.
void RegisterGlobal(lua_State * state, const char * name, ScriptFunction::CFunction function)
{
    ScriptGate::Register(state, name, ScriptSignature({}), ScriptGate::e_Needs::Nothing, function);
}

int EndScript(lua_State * /*state*/, const zyn::ScriptArguments & /*arguments*/)
{
    throw zyn::LuaError(GameScript::c_ScriptBreak);
}

int Checkpoint(lua_State * state, const zyn::ScriptArguments & /*arguments*/)
{
    GetGameScript(state).CountCheckpoint(state);
    return 0;
}

int IsBeforeCheckpoint(lua_State * state, const zyn::ScriptArguments & /*arguments*/)
{
    lua_pushboolean(state, GetGameScript(state).IsBeforeCheckpoint());
    return 1;
}

void RegisterCheckpointFunctions(lua_State * state)
{
    RegisterGlobal(state, "Checkpoint", &Checkpoint);
    RegisterGlobal(state, "IsBeforeCheckpoint", &IsBeforeCheckpoint);
}

void ThrowScriptError(const std::string & message)
{
    throw zyn::Exception(message);
}

// How many instructions a script may run between two turns of the game. Data cannot switch
// the limit off: a value below 1 takes the default.
long long InstructionLimit()
{
    const int limit = zyn::EasySettings(zyn::XmlPath("project/GameParameters"))->GetInt("ScriptInstructionLimit", 0);
    return limit > 0 ? limit : zyn::ScriptBudget::c_DefaultInstructionLimit;
}

// How many bytes of memory a script's state may hold; likewise never unlimited.
long long MemoryLimit()
{
    const int limit = zyn::EasySettings(zyn::XmlPath("project/GameParameters"))->GetInt("ScriptMemoryLimit", 0);
    return limit > 0 ? limit : zyn::ScriptBudget::c_DefaultMemoryLimit;
}

} // namespace

// The run of a level script: whatever way it ends, the level is released and the script's
// sound volumes and time factor are undone, so that a failed script leaves neither the menus
// overclocked nor its volumes behind.
class GameScript::LevelRun {
public:
    LevelRun(GameScript & script, LevelScript & level, LevelGameState & state) : m_Script(script)
    {
        script.m_pLevelScript = &level;
        script.m_pLevelState = &state;
        script.m_CheckpointCount = 0;
        script.m_ReplayTarget = state.scriptCheckpoint;
    }
    ~LevelRun()
    {
        m_Script.m_pLevelScript = nullptr;
        m_Script.m_pLevelState = nullptr;
        m_Script.RestoreSoundVolumes();
        zyn::RendererClock::SetOverclocking(1.0f);
    }
    LevelRun(const LevelRun &) = delete;
    LevelRun & operator=(const LevelRun &) = delete;

private:
    GameScript & m_Script;
};

GameScript::GameScript()
    : m_Functions(CreateScriptFunctions()), m_pBudget(new zyn::ScriptBudget(zyn::ScriptBudget::e_Turns::ByGame))
{
    m_SavedVolumes.fill(c_VolumeUnchanged);
}

GameScript::~GameScript()
{
    // What the scripts had dropped of the log when the game ends is still told.
    zyn::ScriptLogShare::Flush();
}

void GameScript::RegisterFunctions(lua_State * state) const
{
    RegisterGlobal(state, "EndScript", &EndScript);
    RegisterCheckpointFunctions(state);
    for (const zyn::RefCounterPtr<ScriptFunction> & function : m_Functions) {
        ScriptGate::Register(state, function->GetName(), function->GetSignature(), ScriptGate::e_Needs::Runner,
                             function->GetFunction());
    }
}

void GameScript::RegisterFinalFunctions(lua_State * state) const
{
    try {
        RegisterFunctions(state);
    } catch (const zyn::LuaError & e) {
        ThrowScriptError(e.what());
    }
}

void GameScript::RegisterReplayFunctions(lua_State * state) const
{
    RegisterCheckpointFunctions(state);
    for (const zyn::RefCounterPtr<ScriptFunction> & function : m_Functions) {
        // A function that replays as itself is live; the others stand in for it without the
        // runner, so that doing nothing needs nothing. Both accept what the live one does.
        const ScriptFunction::CFunction replay = function->GetReplayFunction();
        const ScriptGate::e_Needs needs =
            replay == function->GetFunction() ? ScriptGate::e_Needs::Runner : ScriptGate::e_Needs::Nothing;
        ScriptGate::Register(state, function->GetName(), function->GetSignature(), needs, replay);
    }
}

void GameScript::CountCheckpoint(lua_State * state)
{
    if (m_HookDepth > 0) {
        return;
    }
    ++m_CheckpointCount;
    if (m_pLevelState && m_CheckpointCount > m_ReplayTarget) {
        m_pLevelState->scriptCheckpoint = m_CheckpointCount;
    }
    if (m_CheckpointCount == m_ReplayTarget) {
        RegisterFunctions(state);
    }
}

void GameScript::NewTurn()
{
    m_pBudget->NewTurn();
    if (m_pSnippets) {
        m_pSnippets->NewTurn();
    }
    m_DueCalls.insert(m_DueCalls.end(), m_DeferredCalls.begin(), m_DeferredCalls.end());
    m_DeferredCalls.clear();
    // A call may release callbacks further on, or wait for frames that come back here.
    while (!m_DueCalls.empty()) {
        const zyn::RefCounterPtr<GameScriptCallbacks> callbacks(m_DueCalls.front());
        m_DueCalls.erase(m_DueCalls.begin());
        callbacks->RunDeferredCalls();
    }
}

void GameScript::BeginOwnTurn()
{
    if (m_pBudget->GetDepth() == 0) {
        m_pBudget->NewTurn();
    }
}

void GameScript::DeferCalls(GameScriptCallbacks & callbacks)
{
    m_DeferredCalls.push_back(&callbacks);
}

void GameScript::CancelDeferredCalls(GameScriptCallbacks & callbacks)
{
    for (std::vector<GameScriptCallbacks *> * list : {&m_DueCalls, &m_DeferredCalls}) {
        list->erase(std::remove(list->begin(), list->end(), &callbacks), list->end());
    }
}

void GameScript::SetLevelScript(LevelScript * level)
{
    m_pLevelScript = level;
}

void GameScript::SetLevelEnd(e_LevelEnd end)
{
    m_LevelEnd = end;
    if (end == e_LevelEnd::None) {
        m_StoryCutTold = false;
    }
}

void GameScript::TellStoryCut(lua_State * state)
{
    if (m_LevelEnd != e_LevelEnd::Shown || m_HookDepth > 0 || m_StoryCutTold) {
        return;
    }
    m_StoryCutTold = true;
    // Read from the call's record rather than formatted by Lua: nothing is allocated in a
    // state that may be at its memory limit.
    lua_Debug call;
    std::string where;
    if (lua_getstack(state, 1, &call) && lua_getinfo(state, "Sl", &call) && call.currentline > 0) {
        where = std::string(call.short_src) + ":" + std::to_string(call.currentline);
    } else if (const zyn::LuaMachine * machine = zyn::LuaMachine::FromState(state)) {
        where = machine->GetName();
    }
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning,
                              where + ": the level's end ends the level script at this wait, and the lines "
                                      "after it do not run.");
}

bool GameScript::IsBeforeCheckpoint() const
{
    return m_ReplayTarget == -1 || m_CheckpointCount < m_ReplayTarget;
}

void GameScript::SaveSoundVolume(zyn::e_SoundType type)
{
    float & saved = m_SavedVolumes[static_cast<std::size_t>(type)];
    if (saved < 0.0f) {
        saved = zyn::Sound::Instance().GetVolume(type);
    }
}

void GameScript::RestoreSoundVolumes()
{
    for (int type = 0; type < zyn::c_SoundTypeCount; ++type) {
        float & saved = m_SavedVolumes[static_cast<std::size_t>(type)];
        if (saved >= 0.0f) {
            zyn::Sound::Instance().SetVolume(static_cast<zyn::e_SoundType>(type), saved, zyn::e_VolumeTerm::User);
            saved = c_VolumeUnchanged;
        }
    }
}

std::string GameScript::ScriptName(const std::string & location, const std::string & level)
{
    return "levels.xml: " + location + "/" + level;
}

std::string GameScript::SnippetName(const std::string & location, const std::string & level,
                                    const std::string & snippet)
{
    return ScriptName(location, level) + c_SnippetSeparator + snippet;
}

std::string GameScript::LevelName(const zyn::LuaMachine & machine)
{
    const std::string & name = machine.GetName();
    return name.substr(0, name.find(c_SnippetSeparator));
}

std::string GameScript::NamedError(const zyn::LuaMachine & machine, const std::string & error)
{
    const std::string & name = machine.GetName();
    if (name.empty() || error.compare(0, name.size(), name) == 0) {
        return error;
    }
    return name + ": " + error;
}

zyn::RefCounterPtr<zyn::LuaMachine> GameScript::CreateMachine(GameScriptHost & host, const std::string & text,
                                                              const std::string & name)
{
    m_pBudget->SetInstructionLimit(InstructionLimit());
    m_pBudget->SetMemoryLimit(MemoryLimit());
    zyn::RefCounterPtr<zyn::LuaMachine> machine;
    std::string error;
    if (!zyn::LuaMachine::Create(text, machine, &error, name, m_pBudget.Get())) {
        // Reported as the script's error, the end would be shown to the player and the
        // snippet taken out of the save; the game ends instead as it does between scripts.
        if (m_pBudget->IsEnding()) {
            throw zyn::impl::QuitException();
        }
        ThrowScriptError(error);
    }
    SetScriptGlobals(*machine, &host, this);
    return machine;
}

zyn::RefCounterPtr<zyn::LuaMachine> GameScript::CreateUnlessEnding(GameScriptHost & host, const std::string & text,
                                                                   const std::string & name)
{
    try {
        return CreateMachine(host, text, name);
    } catch (const zyn::impl::QuitException &) {
        return nullptr;
    }
}

zyn::RefCounterPtr<GameScriptCallbacks> GameScript::RunLevelScript(GameScriptHost & host, LevelScript & level)
{
    const std::string name = ScriptName(host.GetGameState().GetCurrentLocationName(), level.GetName());
    const zyn::ScriptLogShare::Cause cause(name);
    // A level that starts (again) is a turn of its own: what an earlier level spent is not its,
    // nor can it stop the engine's own setting up of the level's functions.
    m_pBudget->NewTurn();
    const zyn::RefCounterPtr<zyn::LuaMachine> machine = CreateUnlessEnding(host, level.GetLuaScript(), name);
    if (!machine) {
        return nullptr;
    }
    LevelGameState & state = host.GetGameState().GetCurrentLocation().GetGameState().GetCurrentLevelGameState();
    const LevelRun run(*this, level, state);
    if (m_ReplayTarget == 0) {
        RegisterFunctions(*machine);
    } else {
        RegisterReplayFunctions(*machine);
    }
    const zyn::RefCounterPtr<GameScriptCallbacks> hooks(new GameScriptCallbacks(host, *machine, std::string()));
    std::string error;
    if (machine->Execute(0, &error)) {
        m_CheckpointCount = -1;
        RegisterFinalFunctions(*machine);
    } else if (error != c_ScriptBreak) {
        ThrowScriptError(NamedError(*machine, error));
    }
    state.scriptCheckpoint = m_CheckpointCount;
    return hooks;
}

void GameScript::RunInitScript(GameScriptHost & host)
{
    BeginOwnTurn();
    GameState & gameState = host.GetGameState();
    LevelScript * init = gameState.FindLevelScript(gameState.GetCurrentLocationName(), c_InitLevel);
    if (!init) {
        return;
    }
    LevelGameState & state = gameState.GetCurrentLocation().GetGameState().GetLevelGameState(c_InitLevel);
    if (state.scriptCheckpoint == -1) {
        return;
    }
    const std::string name = ScriptName(gameState.GetCurrentLocationName(), c_InitLevel);
    const zyn::ScriptLogShare::Cause cause(name);
    std::string error;
    bool done = false;
    {
        const zyn::RefCounterPtr<zyn::LuaMachine> machine = CreateUnlessEnding(host, init->GetLuaScript(), name);
        if (!machine) {
            return;
        }
        RegisterFunctions(*machine);
        m_pLevelScript = init;
        m_ReplayTarget = 0;
        m_CheckpointCount = 0;
        done = machine->Execute(0, &error) || error == c_ScriptBreak;
        error = NamedError(*machine, error);
        m_pLevelScript = nullptr;
    }
    if (!done) {
        ThrowScriptError(error);
    }
    state.scriptCheckpoint = -1;
}

std::string GameScript::RunCheatScript(zyn::LuaMachine & machine)
{
    const zyn::ScriptLogShare::Cause cause(LevelName(machine));
    std::string error;
    if (!machine.Execute(1, &error)) {
        ThrowScriptError(NamedError(machine, error));
    }
    lua_State * state = machine;
    const char * next = lua_isstring(state, -1) ? lua_tostring(state, -1) : nullptr;
    std::string name = next ? next : "";
    lua_pop(state, 1);
    return name;
}

} // namespace TarnelCore
