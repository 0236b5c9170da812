#pragma once

#include "engine/runtime/RefCounter.h"
#include "game/flow/GameStateEventSink.h"

#include <string>
#include <vector>

namespace TarnelCore {

class GameScript;
class GameScriptCallbacks;
class GameScriptHost;

// The callback snippets of one location loop, each in a fresh Lua state of its own with the
// script functions, built from the game state's snippet names and following the snippets
// that scripts add and remove while the loop runs.
class GameScriptCallbacksList : public GameStateEventSink {
public:
    // Loads every snippet of the game state, in name order, each in a turn of the scripts'
    // budget of its own. One that cannot be loaded is logged, skipped and taken out of the
    // game state.
    GameScriptCallbacksList(GameScriptHost & host, GameScript & script);
    ~GameScriptCallbacksList() override;
    GameScriptCallbacksList(const GameScriptCallbacksList &) = delete;
    GameScriptCallbacksList & operator=(const GameScriptCallbacksList &) = delete;

    // Throws zyn::Exception when the game state holds no snippet of that name ("No snippet
    // with name: '...'.") or its code does not compile or fails.
    void AddSnippet(const std::string & name);
    // The first snippet of that name goes; nothing when there is none.
    void RemoveSnippet(const std::string & name);
    const std::vector<zyn::RefCounterPtr<GameScriptCallbacks>> & GetCallbacks() const { return m_Callbacks; }

    // A snippet that fails to load here is taken back out of the game state before its
    // error ends the script that added it, so that it does not fail every later loop.
    void OnCallbackSnippetAdded(GameState & state, const std::string & name) override;
    void OnCallbackSnippetRemoved(GameState & state, const std::string & name) override;

private:
    GameScriptHost & m_Host;
    GameScript & m_Script;
    zyn::RefCounterPtr<GameState> m_pGameState;
    std::vector<zyn::RefCounterPtr<GameScriptCallbacks>> m_Callbacks;
};

} // namespace TarnelCore
