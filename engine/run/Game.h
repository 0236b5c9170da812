#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/screens/ScreenManager.h"

#include <string>

namespace zyn {

// The game's main object, made by its factory for one run: it plays the whole game on the
// screen manager and returns when the player quits.
class Game {
public:
    explicit Game(ScreenManager & screenManager) : m_pScreenManager(&screenManager) {}
    virtual ~Game() = default;
    Game(const Game &) = delete;
    Game & operator=(const Game &) = delete;

    // The framework texts "GameTitle" and "AboutText" (with the game's version filled in).
    virtual void GetAboutText(std::string * title, std::string * text);
    virtual e_FunctionExitResult Run() = 0;

    ScreenManager & GetScreenManager() const { return *m_pScreenManager; }

private:
    RefCounterPtr<ScreenManager> m_pScreenManager;
};

// Makes the game of a run; the engine deletes it when the run ends.
class GameFactory {
public:
    virtual ~GameFactory() = default;
    virtual Game * CreateGame(ScreenManager & screenManager) = 0;
};

} // namespace zyn
