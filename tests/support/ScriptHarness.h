#pragma once

#include "engine/shell/KeyboardInput.h"

#include "support/FixtureGame.h"
#include "support/InGamePopupData.h"
#include "support/LogCapture.h"
#include "support/ScriptLevels.h"
#include "support/TempFolder.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TarnelCore {
class Location;
class LocObject;
} // namespace TarnelCore

namespace zyn::test {

// The fixture game of the script scenarios, played frame by frame with input queued by frame
// and everything the game does recorded.
//
// Its box "box1" holds "hall" and "garden" (800 x 600 worlds), each with the optional search
// objects clock, key and coin at FixtureGame::ObjectPoint(0 to 2). The hall also holds the
// open passage "door_garden" to the garden, the background "crate", the game's animation
// object "fountain" with its main case and the case "splash", the backgrounds "note" and
// "knob" (the close-up disclosure "drawer" and its opener, which the hall's "~init" creates
// besides setting the state flag "hall_init") and the particle sample "sparks".
// "WordListLevel" is the game's default level (not in the catalogue); the scenario's levels
// are added to the catalogue. Script calls are recorded by Lua code put before every level
// script, hooks defined there included; calls that snippets make on machines of their own
// are not.
class ScriptHarness {
public:
    struct Options {
        // A GL window of the X server (needed for screenshots); otherwise a fake window.
        bool realWindow = false;
        float frameTime = 1.0f / 60.0f;
        int maxFrames = 3000;
        // Levels of the catalogue besides the hall's "~init"; every script is preceded by the
        // call recorder.
        std::vector<ScriptLevel> levels;
        // The location and level played.
        std::string location = "hall";
        std::string level = "WordListLevel";
        // More popups of the project (inside "project/Popups").
        std::string popups;
        // More files of the data folder, written after the harness's own.
        std::function<void(LocationDataFolder &)> moreData;
    };
    using Action = std::function<void(ScriptHarness &)>;

    static constexpr const char * c_Passage = "door_garden";
    static constexpr const char * c_InitScript = "SetStateFlag('hall_init') "
                                                 "CreateDisclosure('drawer', 'closeup', 'note', 'knob')";

    explicit ScriptHarness(const Options & options);
    ~ScriptHarness();
    ScriptHarness(const ScriptHarness &) = delete;
    ScriptHarness & operator=(const ScriptHarness &) = delete;

    bool IsReady() const { return m_Game->IsReady(); }
    const std::string & GetError() const { return m_Game->GetError(); }

    // The input queue: each action runs at the start of its frame (frames count from 1).
    void At(int frame, const Action & action);
    // A press and release at the centre of the current location's object.
    void ClickObject(int frame, const std::string & name);
    void ClickAt(int frame, const PointT<int> & point);
    // The button goes down at the object's centre in that frame, the pointer moves towards the
    // target's centre over the next frames and the button is released there.
    void DragObject(int frame, const std::string & name, const std::string & target);
    void PressKey(int frame, e_Key key);
    // The window loses (true) or regains its activation, as the system suspends the game.
    void Suspend(int frame, bool suspended);
    void SendCustomMessage(int frame, const std::string & text);
    // The window's picture at the end of the frame, as a PNG at path (real window only).
    void Screenshot(int frame, const std::string & path);
    // Called in every frame, after the queued actions.
    Action eachFrame;
    // When set, the loop ends with 17 in the first frame after the played level's script has
    // ended.
    bool endWithScript = true;
    // The game runner's passes until a code that the level flow handles (Run), or the level
    // flow's play of the current level (PlayLevel), with the recorders on.
    int Run();
    int PlayLevel();

    // The window point at the centre of the current location's object.
    PointT<int> ObjectCentre(const std::string & name) const;
    TarnelCore::Location & LocationNamed(const std::string & name) const;
    TarnelCore::LocObject & Object(const std::string & location, const std::string & name) const;
    // The played level's script checkpoint (-1 once the script has ended).
    int ScriptCheckpoint() const;
    // The files under the application-data folder, relative to it, sorted.
    std::vector<std::string> SaveFiles() const;
    FixtureGame & Game() const { return *m_Game; }

    // Every script call with its arguments ("MoveObject('a',10,0,1)"), replays included.
    const std::vector<std::string> & Calls() const { return m_Calls; }
    // The lines that scripts wrote with Trace.
    std::vector<std::string> traces;
    // The cues heard and stopped.
    std::vector<std::string> CuesStarted() const { return m_Cues ? m_Cues->heard : std::vector<std::string>(); }
    std::vector<std::string> CuesStopped() const { return m_Cues ? m_Cues->stopped : std::vector<std::string>(); }
    // The particle samples whose effects started, in order.
    std::vector<std::string> particles;
    // The waited operations' names at the end of each frame, by frame.
    std::map<int, std::vector<std::string>> waitedOps;
    LogCapture log;

private:
    int Recorded(const std::function<int()> & play);
    void Frame();
    void SaveShots();
    void PollParticles();

    Options m_Options;
    TempFolder m_Folder;
    std::unique_ptr<FixtureGame> m_Game;
    std::unique_ptr<CueRecorder> m_Cues;
    std::multimap<int, Action> m_Queue;
    std::multimap<int, std::string> m_Shots;
    std::vector<const void *> m_SeenEffects;
    std::vector<std::string> m_Calls;
};

} // namespace zyn::test
