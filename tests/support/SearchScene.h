#pragma once

#include "engine/screens/ScreenManager.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/search/HOCollector.h"

#include "support/GameStateFixture.h"
#include "support/ScreenSetup.h"

#include <string>
#include <vector>

namespace zyn::test {

// The catalogue fixture's start location "forest" made a search scene, with a game state
// over it. In a 1600 x 1200 world stand twenty search objects "o0" to "o19", 100 x 100
// units each, object k in the 200-unit cell k of rows of eight. Text ids: o0 to o2 "cup"
// (one entry of three objects), o3 to o15 "t3" to "t15", o16 "bell" and o17 "lamp" (unique,
// never listed), o18 and o19 "twin" (shared, never listed). The level "Hunt" is a word list
// of 12 entries, "cup" and 11 of the 13 "t" entries, drawn and shuffled with the seed; the
// level "Words" a word task of two blocks, "cup" with "t3", and "t4". The
// location is shown on its LocationScreen in an 800 x 600 window (half scale) while its
// loop runs; the screen's clock starts at 0.
class SearchScene {
public:
    static constexpr int c_ObjectCount = 20;

    // projectBody goes into the project settings beside the location screen's description,
    // screensBody beside that description under "project/Screens". The sound catalogue
    // plays a short tone for each of soundEvents.
    explicit SearchScene(const std::string & projectBody = std::string(), const std::string & screensBody = std::string(),
                         const std::vector<std::string> & soundEvents = {});
    ~SearchScene();
    SearchScene(const SearchScene &) = delete;
    SearchScene & operator=(const SearchScene &) = delete;

    // A collector of the level's task, drawn with the seed.
    RefCounterPtr<TarnelCore::HOCollector> StartTask(unsigned seed = 1, const std::string & level = "Hunt");
    TarnelCore::GameState & State() const { return *game.state; }
    TarnelCore::Location & Forest() const { return game.Find("forest"); }
    TestLocObject & Object(int index) const;
    // A press and release at the window point.
    void ClickAt(const PointT<int> & point) const;
    void ClickObject(int index) const;
    // A click on scenery where no object stands.
    void ClickScenery() const { ClickAt(PointT<int>(790, 590)); }
    // Advances the screen's clock to the time, in seconds from the start.
    void StepTo(float seconds);

    GameStateFixture game;
    // Written before the screen setup, whose sound engine reads the catalogue once.
    bool soundWritten;
    ScreenSetup setup;
    ScreenRefCounterPtr<TarnelCore::LocationScreen> screen;
    // Over the setup's context, for the popups of the interface; it shows nothing of its own.
    RefCounterPtr<ScreenManager> manager;

private:
    float m_Time = 0.0f;
};

} // namespace zyn::test
