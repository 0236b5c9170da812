#include "game/script/GameScriptCallbacksList.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/ScriptLogShare.h"
#include "game/flow/GameState.h"
#include "game/script/GameScript.h"
#include "game/script/GameScriptCallbacks.h"
#include "game/script/GameScriptHost.h"

#include <algorithm>

namespace TarnelCore {

GameScriptCallbacksList::GameScriptCallbacksList(GameScriptHost & host, GameScript & script)
    : m_Host(host), m_Script(script), m_pGameState(&host.GetGameState())
{
    std::vector<std::string> names;
    m_pGameState->GetCallbackSnippetNames(names);
    // The saved snippets start within the bounds of the level's scripts together: many that
    // each spend a little cannot hold the start for long.
    m_Script.BeginOwnTurn();
    for (const std::string & name : names) {
        LoadSaved(name);
    }
    RemoveStopped();
    m_pGameState->AddSink(*this);
    m_Script.SetSnippets(this);
}

GameScriptCallbacksList::~GameScriptCallbacksList()
{
    m_Script.SetSnippets(nullptr);
    m_pGameState->RemoveSink(*this);
}

void GameScriptCallbacksList::LoadSaved(const std::string & name)
{
    try {
        AddSnippet(name);
    } catch (const zyn::impl::QuitException &) {
        // The game's end stopped its compile: it did nothing wrong, and stays in the save.
        Wait(name);
    } catch (const zyn::Exception & e) {
        // Kept, it would fail at every later location start and go with every save.
        zyn::WriteFrameworkRecord(zyn::e_LogRecord::Error,
                                  "Callback snippet '" + name + "' skipped and removed: " + e.GetErrorMessage());
        m_pGameState->RemoveCallbackSnippet(name);
    }
}

void GameScriptCallbacksList::NewTurn()
{
    std::vector<std::string> waiting;
    waiting.swap(m_Waiting);
    for (const std::string & name : waiting) {
        LoadSaved(name);
    }
    RemoveStopped();
}

void GameScriptCallbacksList::RemoveStopped()
{
    std::vector<zyn::RefCounterPtr<GameScriptCallbacks>> stopped;
    for (const zyn::RefCounterPtr<GameScriptCallbacks> & callbacks : m_Callbacks) {
        const zyn::LuaMachine & machine = callbacks->GetMachine();
        // One whose call runs is stopped there, and named at its line.
        if (machine.GetBudget().IsStoppedForItsShare(&machine) && !machine.GetBudget().IsInCall(&machine)) {
            stopped.push_back(callbacks);
        }
    }
    for (const zyn::RefCounterPtr<GameScriptCallbacks> & callbacks : stopped) {
        const zyn::LuaMachine & machine = callbacks->GetMachine();
        const zyn::ScriptLogShare::Cause cause(GameScript::LevelName(machine));
        zyn::WriteFrameworkRecord(zyn::e_LogRecord::Error,
                                  "Callback snippet '" + callbacks->GetName() + "' stopped and removed: " +
                                      GameScript::NamedError(machine, machine.GetBudget().SpentMessage(&machine)));
        m_pGameState->RemoveCallbackSnippet(callbacks->GetName());
    }
}

void GameScriptCallbacksList::AddSnippet(const std::string & name)
{
    // A snippet that the spent budget would refuse has done nothing wrong: it loads later.
    if (m_Script.GetBudget().IsSpent()) {
        Wait(name);
        return;
    }
    Load(name);
}

void GameScriptCallbacksList::Wait(const std::string & name)
{
    if (std::find(m_Waiting.begin(), m_Waiting.end(), name) == m_Waiting.end()) {
        m_Waiting.push_back(name);
    }
}

void GameScriptCallbacksList::Load(const std::string & name)
{
    std::string text;
    std::string location;
    std::string level;
    if (!m_pGameState->GetCallbackSnippetScript(name, text) ||
        !m_pGameState->GetCallbackSnippetLevel(name, location, level)) {
        throw zyn::Exception("No snippet with name: '" + name + "'.");
    }
    const zyn::ScriptLogShare::Cause cause(GameScript::ScriptName(location, level));
    const zyn::RefCounterPtr<zyn::LuaMachine> machine =
        m_Script.CreateMachine(m_Host, text, GameScript::SnippetName(location, level, name));
    // Its making and compile, which are its time, may have spent the turn by stopping others:
    // its first lines wait for the next.
    const zyn::ScriptBudget & budget = machine->GetBudget();
    if (budget.IsSpent() && !budget.IsStoppedForItsShare(machine.Get())) {
        Wait(name);
        return;
    }
    m_Script.RegisterFunctions(*machine);
    const GameScript::HookScope body(m_Script);
    std::string error;
    if (!machine->Execute(0, &error)) {
        throw zyn::Exception(GameScript::NamedError(*machine, error));
    }
    m_Callbacks.emplace_back(new GameScriptCallbacks(m_Host, *machine, name));
}

void GameScriptCallbacksList::RemoveSnippet(const std::string & name)
{
    m_Waiting.erase(std::remove(m_Waiting.begin(), m_Waiting.end(), name), m_Waiting.end());
    const auto found = std::find_if(m_Callbacks.begin(), m_Callbacks.end(),
                                    [&name](const zyn::RefCounterPtr<GameScriptCallbacks> & callbacks) {
                                        return callbacks->GetName() == name;
                                    });
    if (found != m_Callbacks.end()) {
        m_Callbacks.erase(found);
    }
}

void GameScriptCallbacksList::OnCallbackSnippetAdded(GameState & state, const std::string & name)
{
    try {
        AddSnippet(name);
    } catch (const zyn::Exception &) {
        state.RemoveCallbackSnippet(name);
        throw;
    }
}

void GameScriptCallbacksList::OnCallbackSnippetRemoved(GameState &, const std::string & name)
{
    RemoveSnippet(name);
}

} // namespace TarnelCore
