#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/shell/KeyboardInput.h"
#include "game/ui/GameCheatEventSink.h"

#include <string>
#include <vector>

namespace TarnelCore {

class GameCheat;
class GameUIScreen;
class Location;

// The running cheats of the in-game interface and its cheat console: the console takes a
// line while Control, C and H are held and a key goes down, and starts a cheat or runs a
// one-shot word.
class GameCheatList : public GameCheatEventSink {
public:
    explicit GameCheatList(GameUIScreen & ui);
    ~GameCheatList() override;
    GameCheatList(const GameCheatList &) = delete;
    GameCheatList & operator=(const GameCheatList &) = delete;

    // Starts the cheat and keeps it while it is active; otherwise it is dropped.
    void AddCheat(GameCheat & cheat);
    // Stops and removes the first running cheat of that name.
    void RemoveCheat(const std::string & name);
    GameCheat * FindCheat(const std::string & name) const;
    std::vector<std::string> GetCheatNames() const;
    // After a loop that ended with a result above 9 other than 12, every cheat is stopped
    // and removed; the others keep the cheats running.
    void RemoveAllCheats(int loopResult);
    // The location screen shows another location: a running debug cheat follows it.
    void OnLocationChanged(Location * location);

    // Control, N and M held down together open the console, in play as on the menu and the
    // choose screens.
    static bool IsConsoleChord(const zyn::KeyboardInput & input);
    // Asks for a line and executes it.
    void ExecuteCheatCommand();
    // Executes one line when PrepareCheatCommand admits it.
    void ExecuteLine(const std::string & line);
    // Stops the cheats that the line replaces; false refuses the line.
    bool PrepareCheatCommand(const std::string & line);

    void OnCheatStopped(GameCheat & cheat) override;

private:
    using Cheats = std::vector<zyn::RefCounterPtr<GameCheat>>;

    void StartDebug(const std::string & locationName);
    void PickDebugLocation();
    void RemoveAt(Cheats::iterator position);

    GameUIScreen & m_UI;
    Cheats m_Cheats;
};

} // namespace TarnelCore
