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
// that scripts add and remove while the loop runs. Snippets spend from the level's budget as
// its other scripts do: one that would load while the turn's budget is spent loads after the
// next frame, and one that the budget stopped for its share is taken out of the game.
class GameScriptCallbacksList : public GameStateEventSink {
public:
    // Loads every snippet of the game state, in name order, in one turn of the scripts' budget.
    // One that cannot be loaded is logged, skipped and taken out of the game state.
    GameScriptCallbacksList(GameScriptHost & host, GameScript & script);
    ~GameScriptCallbacksList() override;
    GameScriptCallbacksList(const GameScriptCallbacksList &) = delete;
    GameScriptCallbacksList & operator=(const GameScriptCallbacksList &) = delete;

    // Throws zyn::Exception when the game state holds no snippet of that name ("No snippet
    // with name: '...'.") or its code does not compile or fails. While the budget's turn is
    // spent the snippet waits for the next one.
    void AddSnippet(const std::string & name);
    // The game has shown a frame: the snippets that waited load, and those that the budget
    // stopped while no call of theirs ran are taken out of the game.
    void NewTurn();
    // The first snippet of that name goes; nothing when there is none.
    void RemoveSnippet(const std::string & name);
    const std::vector<zyn::RefCounterPtr<GameScriptCallbacks>> & GetCallbacks() const { return m_Callbacks; }

    // A snippet that fails to load here is taken back out of the game state before its
    // error ends the script that added it, so that it does not fail every later loop.
    void OnCallbackSnippetAdded(GameState & state, const std::string & name) override;
    void OnCallbackSnippetRemoved(GameState & state, const std::string & name) override;

private:
    // Loads the snippet, or keeps it for the next turn; a failure throws.
    void Load(const std::string & name);
    // Keeps the snippet for the next turn.
    void Wait(const std::string & name);
    // AddSnippet for a snippet of the game state, which one that fails leaves, logged.
    void LoadSaved(const std::string & name);
    void RemoveStopped();

    GameScriptHost & m_Host;
    GameScript & m_Script;
    zyn::RefCounterPtr<GameState> m_pGameState;
    std::vector<zyn::RefCounterPtr<GameScriptCallbacks>> m_Callbacks;
    // Snippets that wait for a turn with budget to load, in their order.
    std::vector<std::string> m_Waiting;
};

} // namespace TarnelCore
