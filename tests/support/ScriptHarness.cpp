/*
 * Drives a two-room fixture game frame by frame so script scenarios can be checked. The
 * constructor puts the call recorder before every level script, builds the hall's objects and
 * settings, plays the chosen level and hooks a cue recorder when sound exists. Tests queue actions
 * and screenshots by frame number in multimaps before calling Run or PlayLevel. Recorded installs
 * the per-frame and after-drawing hooks and captures standard output around the play, then splits
 * that output into recorded calls and trace lines. Frame runs once per frame and feeds the public
 * record fields, then ends the loop once the played level's checkpoint reaches -1.
 */
#include "support/ScriptHarness.h"

#include "engine/graphics/view/CoordConv.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/sound/GameSound.h"
#include "game/flow/GameState.h"
#include "game/flow/LocationManager.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocPassage.h"
#include "game/locations/LocationEventRecords.h"
#include "game/locations/LocationEventSink.h"
#include "game/locations/LocParticleEffect.h"
#include "game/locations/LocParticleSample.h"
#include "game/locations/Location.h"
#include "game/locations/LocationGameState.h"
#include "game/locations/LocationParticles.h"
#include "game/locations/screen/LocationScreen.h"

#include "support/LocationData.h"
#include "support/LocationXml.h"
#include "support/ParticleEffectFiles.h"
#include "support/ScreenPictures.h"
#include "support/ScriptCallRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace zyn::test {
namespace {

// Frames over which a drag moves from its object to its target.
constexpr int c_DragSteps = 6;

// Makes a square layer of side size with its top-left at (left, top); the door spans 600 to 700
// across and 80 to 180 down.
XmlElementText Picture(const std::string & type, const std::string & name, const std::string & id, int left, int top,
                       int size)
{
    return LayerXml(type, name)
        .Key("ExtractId", id)
        .Key("Source", "gfx/white")
        .Key("Position", PositionText(left, left + size, top, top + size));
}

std::vector<XmlElementText> HallObjects()
{
    // The door's "open" and "closed" images share its rectangle and ExtractId pattern, with ids 35
    // and 36.
    XmlElementText door = Picture("LocationPassage", ScriptHarness::c_Passage, "30", 600, 80, 100);
    door.Add(Picture("Image", "open", "35", 600, 80, 100)).Add(Picture("Image", "closed", "36", 600, 80, 100));
    // The fountain gets two frames, jet2 then jet1, each covering 300 to 360 across and 100 to 160
    // down.
    XmlElementText fountain = LayerXml("Animation", "fountain").Key("ExtractId", "32");
    fountain.Add(Picture("Image", "jet2", "37", 300, 100, 60)).Add(Picture("Image", "jet1", "38", 300, 100, 60));
    return {door, Picture("Background", "crate", "31", 100, 100, 100), fountain,
            Picture("Background", "note", "33", 450, 100, 30), Picture("Background", "knob", "34", 500, 100, 20)};
}

std::string HallSettings()
{
    // The same timeline text serves both the main case and the "splash" case.
    const std::string timeline = AnimationTimelineXml(2, 0.1f);
    // Object30 and Object32 carry the ExtractIds given to the door and the fountain in
    // HallObjects. The sparks sample points at the file that moreData writes, and it starts only
    // on an external event.
    return "<Object30><GotoLocation>garden</GotoLocation><InitiallyOpen>true</InitiallyOpen></Object30>"
           "<Object32><CaseName>main</CaseName>" + timeline +
           "<AnimationCases><Case><CaseName>splash</CaseName>" + timeline + "</Case></AnimationCases></Object32>"
           "<Particles><ParticleSample><Name>sparks</Name><File>sparks.pyro</File>"
           "<StartCondition>OnExternalEvent</StartCondition></ParticleSample></Particles>";
}

} // namespace

ScriptHarness::ScriptHarness(const Options & options) : m_Options(options)
{
    // Built once with values on, so every recorded call shows its argument values rather than
    // their types.
    const std::string prelude = ScriptCallRecorderPrelude(ScriptFunctionNames(), true);
    // The hall's "~init" level comes first, ahead of the options' levels; every level, "~init"
    // included, gets the prelude.
    std::vector<ScriptLevel> levels = {{"hall", "~init", c_InitScript, ""}};
    levels.insert(levels.end(), options.levels.begin(), options.levels.end());
    for (ScriptLevel & level : levels) {
        level.luaScript = prelude + level.luaScript;
    }
    FixtureGame::Options game;
    game.realWindow = options.realWindow;
    game.frameTime = options.frameTime;
    game.maxFrames = options.maxFrames;
    game.roomNames[0] = "hall";
    game.roomNames[1] = "garden";
    game.searchNames[0] = "clock";
    game.searchNames[1] = "key";
    game.searchNames[2] = "coin";
    game.gameAnimations = true;
    game.popups = options.popups;
    game.rooms[0].objects = HallObjects();
    game.rooms[0].settings = HallSettings();
    game.moreData = [&options](LocationDataFolder & data) {
        // This path under gfx/project/effects/locations is the "sparks.pyro" that the hall's
        // particle sample names.
        data.Write("gfx/project/effects/locations/sparks.pyro",
                   PyroFile(EffectEmitter("sparks", {"rate 20", "duration 0"})));
        if (options.moreData) {
            options.moreData(data);
        }
    };
    SetScriptLevels(game, levels);
    m_Game = std::make_unique<FixtureGame>(game);
    // On failure nothing is played and m_Cues stays empty, so the cue lists come back empty; the
    // reason is available through GetError.
    if (!m_Game->IsReady()) {
        return;
    }
    // The window has the keyboard's focus, as a played game's has.
    m_Game->GetWindow().GetKeyboardInput().FireActivate(true);
    // The level is played and the location screen updated once, with no progress, before any frame
    // runs.
    PlayScriptLevel(*m_Game, options.location, options.level);
    m_Game->runner->UpdateLocationScreen(ProgressInfo::NoProgress());
    // Without sound there is no cue recorder, and CuesStarted and CuesStopped return empty lists.
    if (m_Game->context->HasSound()) {
        m_Cues = std::make_unique<CueRecorder>(m_Game->context->GetSound().CadiEngine());
    }
}

ScriptHarness::~ScriptHarness() = default;

void ScriptHarness::At(int frame, const Action & action)
{
    // A multimap keeps actions that share a frame in the order they were queued.
    m_Queue.emplace(frame, action);
}

void ScriptHarness::ClickObject(int frame, const std::string & name)
{
    // The centre is looked up when the action runs, not when it is queued, so it follows an object
    // that has moved.
    At(frame, [name](ScriptHarness & harness) { harness.Game().ClickAt(harness.ObjectCentre(name)); });
}

void ScriptHarness::ClickAt(int frame, const PointT<int> & point)
{
    At(frame, [point](ScriptHarness & harness) { harness.Game().ClickAt(point); });
}

void ScriptHarness::DragObject(int frame, const std::string & name, const std::string & target)
{
    // The button goes down at frame, moves happen at frame+1 through frame+6 and the release comes
    // at frame+7. From (100,100) to (400,250), step 3 lands at (250,175).
    At(frame, [name](ScriptHarness & harness) {
        MouseInput & mouse = harness.Game().GetWindow().GetMouseInput();
        mouse.FireMouseMove(harness.ObjectCentre(name));
        mouse.FireMouseButtonDown(e_MouseButton::Left);
    });
    for (int step = 1; step <= c_DragSteps; ++step) {
        At(frame + step, [name, target, step](ScriptHarness & harness) {
            const PointT<int> from = harness.ObjectCentre(name);
            const PointT<int> to = harness.ObjectCentre(target);
            harness.Game().GetWindow().GetMouseInput().FireMouseMove(
                PointT<int>(from.x + (to.x - from.x) * step / c_DragSteps, from.y + (to.y - from.y) * step / c_DragSteps));
        });
    }
    At(frame + c_DragSteps + 1, [](ScriptHarness & harness) {
        harness.Game().GetWindow().GetMouseInput().FireMouseButtonUp(e_MouseButton::Left);
    });
}

void ScriptHarness::PressKey(int frame, e_Key key)
{
    At(frame, [key](ScriptHarness & harness) {
        KeyboardInput & keyboard = harness.Game().GetWindow().GetKeyboardInput();
        // The press and the release arrive in the same frame.
        keyboard.FireKeyDown(key, false);
        keyboard.FireKeyUp(key);
    });
}

void ScriptHarness::Suspend(int frame, bool suspended)
{
    At(frame, [suspended](ScriptHarness & harness) {
        // Without the fake window the test is marked failed and the action is skipped, while the
        // run goes on.
        if (!harness.Game().fake) {
            ADD_FAILURE() << "only the fake window can be suspended";
            return;
        }
        harness.Game().fake->window->SetSuspended(suspended);
    });
}

void ScriptHarness::SendCustomMessage(int frame, const std::string & text)
{
    At(frame, [text](ScriptHarness & harness) { harness.Game().GetWindow().FireCustomMessage(text); });
}

void ScriptHarness::Screenshot(int frame, const std::string & path)
{
    // The check happens at queue time, so without GL the shot is never queued.
    if (!m_Game->gl) {
        ADD_FAILURE() << "screenshots need the real window";
        return;
    }
    m_Shots.emplace(frame, path);
}

void ScriptHarness::SaveShots()
{
    // Every path queued for the current frame is saved from the scene as just drawn, always at 800
    // x 600.
    const auto due = m_Shots.equal_range(m_Game->GetFrameCount());
    for (auto shot = due.first; shot != due.second; ++shot) {
        SaveDrawnScene(*m_Game->gl, 800, 600, shot->second);
    }
}

int ScriptHarness::Run()
{
    return Recorded([this] { return m_Game->runner->Run(); });
}

int ScriptHarness::PlayLevel()
{
    return Recorded([this] { return m_Game->helper->PlayLevel(false); });
}

int ScriptHarness::Recorded(const std::function<int()> & play)
{
    // Ends the capture of the standard output on every way out, exceptions included; the
    // recorder's lines are the calls, the others what Trace wrote.
    class Capture {
    public:
        Capture(std::vector<std::string> & lines, std::vector<std::string> & calls) : m_Lines(lines), m_Calls(calls)
        {
            ::testing::internal::CaptureStdout();
        }
        ~Capture()
        {
            // Lines carrying the mark become calls; all the others are added to traces. Calls
            // accumulate across successive runs.
            const std::vector<std::string> calls = RecordedCalls(::testing::internal::GetCapturedStdout(), &m_Lines);
            m_Calls.insert(m_Calls.end(), calls.begin(), calls.end());
        }
        Capture(const Capture &) = delete;
        Capture & operator=(const Capture &) = delete;

    private:
        std::vector<std::string> & m_Lines;
        std::vector<std::string> & m_Calls;
    };
    // The hooks are set before the capture starts and cleared once play returns, so later use of
    // the game does not call back into the harness.
    m_Game->onFrame = [this](FixtureGame &) { Frame(); };
    m_Game->onDrawn = [this](FixtureGame &) { SaveShots(); };
    const Capture capture(traces, m_Calls);
    const int result = play();
    m_Game->onFrame = nullptr;
    m_Game->onDrawn = nullptr;
    return result;
}

void ScriptHarness::Frame()
{
    // Within a frame, waited operations are stored first, then cues and particles are polled, then
    // queued actions run, then eachFrame, then the checkpoint is checked.
    const int frame = m_Game->GetFrameCount();
    waitedOps[frame] = m_Game->gameScreen->GetWaitedOpNames();
    if (m_Cues) {
        m_Cues->Poll();
    }
    PollParticles();
    const auto due = m_Queue.equal_range(frame);
    for (auto action = due.first; action != due.second; ++action) {
        action->second(*this);
    }
    if (eachFrame) {
        eachFrame(*this);
    }
    // The checkpoint is checked every frame, so the loop ends in the first frame in which it reads
    // -1.
    if (endWithScript && ScriptCheckpoint() == -1) {
        m_Game->gameScreen->EndLoop(TarnelCore::LoopChooseLevel, std::string());
    }
}

void ScriptHarness::PollParticles()
{
    const TarnelCore::Location * location = m_Game->State().FindCurrentLocation();
    // With no current location there is nothing to poll, and that frame adds no particles.
    if (!location) {
        return;
    }
    for (const RefCounterPtr<TarnelCore::LocParticleEffect> & effect : location->GetParticles().GetEffects()) {
        // Effects are told apart by address, so one sample started twice appears twice in
        // particles.
        if (std::find(m_SeenEffects.begin(), m_SeenEffects.end(), effect.Get()) == m_SeenEffects.end()) {
            m_SeenEffects.push_back(effect.Get());
            particles.push_back(effect->GetSample().GetName());
        }
    }
}

PointT<int> ScriptHarness::ObjectCentre(const std::string & name) const
{
    // The name is looked up in the current location, and the world centre is converted to window
    // coordinates through the location screen.
    const TarnelCore::LocObject & object = LevelObject(m_Game->State().GetCurrentLocation(), name);
    return m_Game->runner->GetLocationScreen()->GetCoordConv().WorldToWindow(object.GetCenter());
}

TarnelCore::Location & ScriptHarness::LocationNamed(const std::string & name) const
{
    // The FindLocation result is dereferenced, so the name must exist.
    return *m_Game->State().GetLocationManager().FindLocation(name);
}

TarnelCore::LocObject & ScriptHarness::Object(const std::string & location, const std::string & name) const
{
    return LevelObject(LocationNamed(location), name);
}

int ScriptHarness::ScriptCheckpoint() const
{
    // Reads the options' location and level, which need not be the current location.
    return LocationNamed(m_Options.location).GetGameState().GetLevelGameState(m_Options.level).scriptCheckpoint;
}

std::vector<std::string> ScriptHarness::SaveFiles() const
{
    namespace fs = std::filesystem;
    const fs::path root = ApplicationDataStorage::Instance().GetRootDirectory();
    std::vector<std::string> files;
    std::error_code error;
    // The error_code forms stop at the first error, so a missing root gives an empty list.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file()) {
            // Generic strings use forward slashes, and the sort gives a stable order to compare
            // against.
            files.push_back(fs::relative(it->path(), root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}


} // namespace zyn::test
