#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TarnelCore {

class GameState;
class Location;

// One change of the coin balance. The debug grant is marked so that coin trophies can ignore
// it.
struct CoinChange {
    std::int32_t delta = 0;
    bool cheat = false;
};

// A script's call of a function inside a callback snippet: the snippet (empty for the level
// script's own callbacks), the global function and its arguments as texts.
struct SnippetFunctionCall {
    std::string snippetName;
    std::string functionName;
    std::vector<std::string> arguments;
};

// The changes of a game in progress. Listeners override what they need.
class GameStateEventSink {
public:
    virtual ~GameStateEventSink() = default;

    virtual void OnGameStateReset(GameState & /*state*/) {}
    virtual void OnGameStateLoaded(GameState & /*state*/) {}
    virtual void OnLocationEntered(GameState & /*state*/, Location & /*location*/) {}
    // previous is null when no location was current.
    virtual void OnLocationLeaving(GameState & /*state*/, Location * /*previous*/) {}
    virtual void OnMusicChanged(GameState & /*state*/, const std::string & /*music*/) {}
    virtual void OnCallbackSnippetAdded(GameState & /*state*/, const std::string & /*name*/) {}
    virtual void OnCallbackSnippetRemoved(GameState & /*state*/, const std::string & /*name*/) {}
    virtual void OnSnippetFunctionCalled(GameState & /*state*/, const SnippetFunctionCall & /*call*/) {}
    virtual void OnStateFlagChanged(GameState & /*state*/, const std::string & /*name*/) {}
    virtual void OnStateValueChanged(GameState & /*state*/, const std::string & /*name*/) {}
    virtual void OnGameTimeChanged(GameState & /*state*/, double /*seconds*/) {}
    virtual void OnFadeStateChanged(GameState & /*state*/, bool /*fadeState*/) {}
    virtual void OnCoinBalanceChanged(GameState & /*state*/, CoinChange & /*change*/) {}
};

} // namespace TarnelCore
