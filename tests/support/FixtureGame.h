#pragma once

#include "engine/screens/GameContext.h"
#include "engine/screens/ModalLoop.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "game/play/BrimGameHelper.h"
#include "game/play/GameRunner.h"
#include "game/play/GameScreen.h"

#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/GameStateFixture.h"
#include "support/LocationXml.h"
#include "support/ManualGraphicsTime.h"
#include "support/ScreenSetup.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zyn {
class TButton;
}

namespace TarnelCore {
class LevelSolvedPopup;
class LocObject;
}

namespace zyn::test {

// A small game without level scripts on the game screen, the game runner and the level flow:
// one box "box1" whose levels are the locations "room1" and "room2" (world and window 800 x
// 600), each with the optional search objects "a", "b" and "c" (text ids alike), 100 x 100,
// whose centres are ObjectPoint(0) to ObjectPoint(2); word and picture lists are three
// objects long. The in-game interface has its search panels, the remark bubble, the tutorial
// template, the loading text and the buttons "Restart", "ChooseLevel" and "SkipLevel" in its
// top-right corner; the level-solved popup shows over the shade "GameAwardShade", and
// "xml/sfx.xml" holds the cues "ingame" and "click_arrow". The picture "gfx/white" (200 x 140, white) is there for
// more interface objects.
//
// Every loop of the game runs frame by frame: each frame first calls the test's frame hook,
// which may click, end loops or stop the game, then advances the renderer's clocks by the
// fixed frame time (the graphics time stands still), draws, calculates and presents.
class FixtureGame {
public:
    static constexpr int c_ObjectCount = 3;

    // More of a room: objects after its search objects in its folder "level", and keys of its
    // settings.
    struct Room {
        std::vector<XmlElementText> objects;
        std::string settings;
    };
    struct Options {
        // A GL window of the X server; otherwise a fake window and a recording renderer.
        bool realWindow = false;
        // More inside "project/GameParameters", before the fixture's own keys, so that it may
        // give them other values.
        std::string gameParameters;
        // More popups inside "project/Popups".
        std::string popups;
        // More inside "project", beside "Popups" and "GameParameters".
        std::string projectSettings;
        // More T-objects of the interface, inside its "TObjects".
        std::string interfaceObjects;
        // The bodies of "xml/levels.xml" and "xml/text_levels.xml"; no levels by default
        // (support/ScriptLevels writes levels with scripts).
        std::string levels;
        std::string levelTexts;
        // The catalogue's "StartLocation", current after a restart.
        std::string startLocation = "box1";
        float frameTime = 1.0f / 60.0f;
        // Backgrounds "x0", "x1", ... of 10 x 10 in "room1" besides its search objects, in
        // rows of 40 from (0, 0), 20 units apart: a location as full as a real one.
        int backgrounds = 0;
        // More of "room1" and "room2".
        Room rooms[2];
        // The tutorials setting; off, no tutorial waits for a click that no test makes.
        bool tutorials = false;
        // The game loop is stopped, and the test fails, after this many frames.
        int maxFrames = 20000;
        // The rooms' names and the search objects' names (their text ids alike).
        std::string roomNames[2] = {"room1", "room2"};
        std::string searchNames[c_ObjectCount] = {"a", "b", "c"};
        // Animation layers make the game's animation objects, with their cases and motions,
        // instead of the tests' kind.
        bool gameAnimations = false;
        // The objects of the location screen's "Effects" section, as the advices' emitters.
        std::string locationEffects;
        // Writes more files of the data folder after the fixture's own.
        std::function<void(LocationDataFolder &)> moreData;
    };
    using FrameHook = std::function<void(FixtureGame &)>;

    explicit FixtureGame(const Options & options);
    ~FixtureGame();
    FixtureGame(const FixtureGame &) = delete;
    FixtureGame & operator=(const FixtureGame &) = delete;

    // False when the real window could not be made; GetError says why.
    bool IsReady() const { return static_cast<bool>(context); }
    const std::string & GetError() const { return m_Error; }

    // What the default level script does: the music "ingame", and the current level's task
    // bound on the game screen and waited for.
    void StartLevelTask();
    // A press and release of the left button at the window point.
    void ClickAt(const PointT<int> & point) const;
    void ClickButton(const TButton & button) const;
    static PointT<int> ObjectPoint(int index);

    TarnelCore::GameState & State() const { return *game.state; }
    // The object of the current location that a script names so; the test knows it is there.
    TarnelCore::LocObject & ScriptObject(const std::string & name) const;
    Window & GetWindow() const { return context->GetWindow(); }
    Renderer & GetRenderer() const { return context->GetRenderer(); }
    TarnelCore::LevelSolvedPopup * LevelSolved() const;
    int GetFrameCount() const { return m_Frames; }
    // True while a loop of the fixture has a screen calculate a frame: the steps of the frame
    // (an object's vanish, a motion, the game time) run there, and a frame run from inside
    // them runs inside the frame's own.
    bool IsCalculatingFrame() const { return m_Calculating > 0; }

    // Called at the start of every frame, and after a frame's scene has ended, before it is
    // shown (not while the window is suspended).
    FrameHook onFrame;
    FrameHook onDrawn;

    GameStateFixture game;
    ManualGraphicsTime graphicsTime;
    std::unique_ptr<ExclusiveDisplay> display;
    std::unique_ptr<GLSetup> gl;
    std::unique_ptr<ScreenSetup> fake;
    RefCounterPtr<GameContext> context;
    RefCounterPtr<ScreenManager> manager;
    ScreenRefCounterPtr<TarnelCore::GameScreen> gameScreen;
    RefCounterPtr<TarnelCore::GameRunner> runner;
    RefCounterPtr<TarnelCore::BrimGameHelper> helper;

private:
    class SteppingLoop;
    class SteppingLoopFactory : public ModalLoopFactory {
    public:
        explicit SteppingLoopFactory(FixtureGame & game) : m_Game(game) {}
        void CreateModalLoop(Screen & screen, RefCounterPtr<ModalLoop> & out) override;

    private:
        FixtureGame & m_Game;
    };

    void WriteData(const Options & options);
    void Frame(Screen & screen);
    void Calculate(Screen & screen);

    Options m_Options;
    SteppingLoopFactory m_LoopFactory;
    int m_Frames = 0;
    int m_Calculating = 0;
    std::string m_Error;
};

} // namespace zyn::test
