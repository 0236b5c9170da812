#pragma once

#include "game/locations/LocationEventSink.h"
#include "game/ui/GameCheat.h"

#include <string>

namespace zyn {
class ScreenManager;
}

namespace TarnelCore {

class GameScreenLoopController;
class GameState;
class GameUIScreen;
class HOTask;
class LevelScript;

// The cheat "debug": saves the game, then plays any location with a generated level whose
// task asks for every search and inventory object there, with every passage open; going
// through a passage plays the next location the same way. Stopping it brings the saved game
// back. It never ends by itself.
class GameCheatDebug : public GameCheat, public LocationEventSink {
public:
    // An empty location name stands for the current location.
    GameCheatDebug(GameScreenLoopController & loop, GameState & gameState, GameUIScreen & ui,
                   const std::string & locationName);
    ~GameCheatDebug() override;
    GameCheatDebug(const GameCheatDebug &) = delete;
    GameCheatDebug & operator=(const GameCheatDebug &) = delete;

    std::string GetName() const override { return "debug"; }
    bool IsActive() const override { return m_Active; }
    // Active only when the location is known.
    void Start() override;
    void Stop() override;

    // Makes the location current with its generated level and ends the loop with 12.
    void GoToLocation(const std::string & name);
    // The location screen now shows another location.
    void AttachLocation(const zyn::RefCounterPtr<Location> & location);
    static zyn::RefCounterPtr<LevelScript> BuildLevelScript(GameState & gameState, Location & location);
    static zyn::RefCounterPtr<HOTask> BuildTask(GameState & gameState, Location & location);

    // The one-shot console words: "resetachievements", "earnallachievements", "showframes"
    // and "bulgor" (100000 coins, unless the balance would overflow).
    static void ExecuteCommand(GameState & gameState, const std::string & line, zyn::ScreenManager & manager);

    void OnPassageEntered(Location & location, LocObject & passage) override;

private:
    void Hold(const zyn::RefCounterPtr<Location> & location);

    bool m_Active = false;
    zyn::RefCounterPtr<GameState> m_pGameState;
    GameScreenLoopController & m_Loop;
    zyn::RefCounterPtr<Location> m_pLocation;
    GameUIScreen & m_UI;
    std::string m_LocationName;
};

} // namespace TarnelCore
