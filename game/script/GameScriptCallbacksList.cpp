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
    for (const std::string & name : names) {
        try {
            // What one saved snippet spends must not refuse the next, which would lose it.
            m_Script.BeginOwnTurn();
            AddSnippet(name);
        } catch (const zyn::Exception & e) {
            // Kept, it would fail at every later location start and go with every save.
            zyn::WriteFrameworkRecord(zyn::e_LogRecord::Error,
                                      "Callback snippet '" + name + "' skipped and removed: " + e.GetErrorMessage());
            m_pGameState->RemoveCallbackSnippet(name);
        }
    }
    m_pGameState->AddSink(*this);
}

GameScriptCallbacksList::~GameScriptCallbacksList()
{
    m_pGameState->RemoveSink(*this);
}

void GameScriptCallbacksList::AddSnippet(const std::string & name)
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
    m_Script.RegisterFunctions(*machine);
    std::string error;
    if (!machine->Execute(0, &error)) {
        throw zyn::Exception(GameScript::NamedError(*machine, error));
    }
    m_Callbacks.emplace_back(new GameScriptCallbacks(m_Host, *machine, name));
}

void GameScriptCallbacksList::RemoveSnippet(const std::string & name)
{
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
