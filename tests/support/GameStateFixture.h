/*
 * Helpers for game-state tests. GameStateLog turns every event a GameState reports to its sink
 * into one short text line, so a test can compare the whole sequence. GameStateFixture writes the
 * catalogue data when constructed and builds a GameState over it with the test object factory on
 * request; Build has to run before Find.
 */
#pragma once

#include "game/flow/GameState.h"
#include "game/locations/Location.h"

#include "support/CatalogueData.h"
#include "support/TestLocObjects.h"

#include <string>
#include <vector>

namespace zyn::test {

// Writes the game state's events as lines.
class GameStateLog : public TarnelCore::GameStateEventSink {
public:
    void OnGameStateReset(TarnelCore::GameState &) override { lines.push_back("Reset"); }
    void OnGameStateLoaded(TarnelCore::GameState &) override { lines.push_back("Loaded"); }
    void OnLocationEntered(TarnelCore::GameState &, TarnelCore::Location & location) override { lines.push_back("Entered " + location.GetName()); }
    // previous may be null and is then logged as "-".
    void OnLocationLeaving(TarnelCore::GameState &, TarnelCore::Location * previous) override
    {
        lines.push_back("Leaving " + (previous ? previous->GetName() : std::string("-")));
    }
    void OnMusicChanged(TarnelCore::GameState &, const std::string & music) override { lines.push_back("Music " + music); }
    void OnCallbackSnippetAdded(TarnelCore::GameState &, const std::string & name) override { lines.push_back("Added " + name); }
    void OnCallbackSnippetRemoved(TarnelCore::GameState &, const std::string & name) override { lines.push_back("Removed " + name); }
    void OnStateFlagChanged(TarnelCore::GameState &, const std::string & name) override { lines.push_back("Flag " + name); }
    void OnStateValueChanged(TarnelCore::GameState &, const std::string & name) override { lines.push_back("Value " + name); }
    // std::to_string gives six decimals, so 1.5 seconds logs as "Time 1.500000".
    void OnGameTimeChanged(TarnelCore::GameState &, double seconds) override { lines.push_back("Time " + std::to_string(seconds)); }
    void OnCoinBalanceChanged(TarnelCore::GameState &, TarnelCore::CoinChange & change) override
    {
        // " cheat" is appended only for changes marked as cheats.
        lines.push_back("Coins " + std::to_string(change.delta) + (change.cheat ? " cheat" : ""));
    }

    std::vector<std::string> lines;
};

// The catalogue fixture (boxes forest and harbour, start location forest) in a fresh data
// folder whose players live in a fresh application-data folder, and a game state over it.
class GameStateFixture {
public:
    // Members are built before the body runs, so the data folder exists when the catalogue is
    // written.
    GameStateFixture() { WriteCatalogueData(data); }

    TarnelCore::GameState & Build()
    {
        // Each call makes a new GameState over the written data and replaces the held one.
        state = new TarnelCore::GameState(ProgressInfo::NoProgress(), factory);
        return *state;
    }
    TarnelCore::Location & Find(const std::string & name) const
    {
        // The found pointer is dereferenced unchecked, so the name must be a loaded location.
        return *state->GetLocationManager().FindLocation(name);
    }

    LocationDataFolder data;
    TestLocObjectFactory factory;
    // Declared after data and factory, so it is destroyed before them.
    RefCounterPtr<TarnelCore::GameState> state;
};

} // namespace zyn::test
