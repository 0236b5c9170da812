// A level's story as its maker wrote it, in the fixture game played through the level flow:
// a word list of "a", "b" and "c" searched until it is over, after which the story goes on and
// makes the next level current. A hook of the level's script, or of a snippet, waits when an
// object is found. The player finds one object, lets the hook wait, leaves the level by one
// way and comes back, and then finds the rest. The story goes on only once the search is
// over, whatever way the player left and came back: the hook's wait is not a step of the
// level script, and a level script that starts again replays only its own. A hook that waits
// for every object found waits still when the last one ends the search: the level's end, with
// its popups and the player's answer that ends the location's loop, waits for it, and the
// level script, whose own wait is over, goes on with its story first, once, in its own
// location, whether the player then chooses the level list or the next level.
#include "game/flow/GameState.h"
#include "game/flow/GameStateEventSink.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectGameState.h"
#include "game/locations/Location.h"
#include "game/locations/LocationGameState.h"
#include "game/play/BrimGameHelper.h"
#include "game/play/GameRunner.h"
#include "game/play/GameScreen.h"
#include "game/ui/LevelSolvedPopup.h"

#include "support/FakeWindow.h"
#include "support/FixtureGame.h"
#include "support/LocationXml.h"
#include "support/LogCapture.h"
#include "support/ScreenSetup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::test::FixtureGame;
using zyn::test::XmlElementText;

const char c_StoryLevel[] = "WordListLevel";
const char c_StoryNextLevel[] = "PictureListLevel";
const char * const c_StoryObjects[] = {"a", "b", "c"};

// Where the hook waits: in the level's own script, in a snippet that the level adds, in a
// coroutine that the level's hook starts, in the level's hook while the player finds the next
// object and its hook waits inside the first one's wait, in a snippet's function that the
// level's hook calls, or in the level's hook with checkpoints of its own around its wait.
enum class e_HookKind { Level, Snippet, Coroutine, SecondHook, SnippetFunction, Checkpoint };

// The ways out of a level and back into it, or none: the player stays until the level-solved
// popup and chooses the level list there, or the next level.
enum class e_Path {
    Settings,
    Instructions,
    Suspension,
    LevelChoice,
    MainMenu,
    Restart,
    QuitAndNewStart,
    Stay,
    NextLevel
};

// Which objects found the hook waits for: the first of each run of its script, or each.
enum class e_Waits { FirstObject, EveryObject };

struct StoryCase {
    e_Path path;
    e_HookKind hook;
    e_Waits waits = e_Waits::FirstObject;
    // The story waits a second after its first part, and then notes its second.
    bool storyWaits = false;
};

std::ostream & operator<<(std::ostream & out, const StoryCase & story)
{
    static const char * const c_Paths[] = {"Settings", "Instructions",    "Suspension", "LevelChoice", "MainMenu",
                                           "Restart",  "QuitAndNewStart", "Stay",       "NextLevel"};
    static const char * const c_Hooks[] = {"LevelHook",           "SnippetHook",           "CoroutineInHook",
                                           "SecondHookWhileWaiting", "SnippetFunctionInHook", "CheckpointInHook"};
    out << c_Paths[static_cast<int>(story.path)] << c_Hooks[static_cast<int>(story.hook)];
    if (story.waits == e_Waits::EveryObject) {
        out << "WaitingAtTheEnd";
    }
    return story.storyWaits ? out << "StoryWaits" : out;
}

// The hook's wait: a second of game time, logged to the state value "log".
std::string HookWait(const StoryCase & story)
{
    const char * const checkpoint = story.hook == e_HookKind::Checkpoint ? "  Checkpoint()\n" : "";
    return std::string("function HookWait()\n") + checkpoint +
           "  SetStateValue('log', GetStateValue('log') .. 'in;')\n"
           "  WaitTime(1)\n"
           "  SetStateValue('log', GetStateValue('log') .. 'out;')\n" +
           checkpoint + "end\n";
}

// The hook that waits for the objects found.
std::string FoundHook(const StoryCase & story)
{
    std::string hook = "waited = false\n"
                       "function OnObjectFound(object)\n";
    if (story.waits == e_Waits::FirstObject) {
        hook += "  if waited then return end\n"
                "  waited = true\n";
    }
    switch (story.hook) {
    case e_HookKind::Coroutine: return hook + "  coroutine.resume(coroutine.create(HookWait))\nend\n";
    case e_HookKind::SnippetFunction: return hook + "  CallSnippetFunction('finder', 'HookWait')\nend\n";
    default: return hook + "  HookWait()\nend\n";
    }
}

// The story that follows the search, which notes where it runs.
const char c_Story[] = "RunHOTask()\n"
                       "WaitOp()\n"
                       "SetStateValue('where', GetLocationName())\n"
                       "SetStateValue('story', 'search_over')\n"
                       "SetStateValue('log', GetStateValue('log') .. 'story;')\n"
                       "EnableLevel('PictureListLevel', true)\n";

// The second part of a story that waits.
const char c_StoryAfterItsWait[] = "WaitTime(1)\nSetStateValue('after_wait', 'yes')\n";

std::string StoryLevelScript(const StoryCase & story)
{
    const std::string added = "]]\nAddCallbackSnippet('finder')\n";
    const std::string tale = std::string(c_Story) + (story.storyWaits ? c_StoryAfterItsWait : "");
    switch (story.hook) {
    case e_HookKind::Snippet: return "--[[snippet finder\n" + HookWait(story) + FoundHook(story) + added + tale;
    case e_HookKind::SnippetFunction: return "--[[snippet finder\n" + HookWait(story) + added + FoundHook(story) + tale;
    default: return HookWait(story) + FoundHook(story) + tale;
    }
}

// The code that ends the level's loop for the way out, and whether the level flow then goes
// on with the level where it was (as after the settings or the instructions) or starts it
// afresh.
int StoryLeavingCode(e_Path path)
{
    switch (path) {
    case e_Path::Settings: return LoopSettings;
    case e_Path::Instructions: return LoopInstructions;
    case e_Path::LevelChoice: return LoopChooseLevel;
    case e_Path::MainMenu: return LoopMainMenu;
    case e_Path::Restart: return LoopRestart;
    case e_Path::QuitAndNewStart: return LoopCloseProgram;
    case e_Path::Suspension:
    case e_Path::Stay:
    case e_Path::NextLevel: break;
    }
    return LoopNone;
}

bool StoryResumes(e_Path path)
{
    return path == e_Path::Settings || path == e_Path::Instructions;
}

std::vector<StoryCase> StoryCases()
{
    std::vector<StoryCase> cases;
    for (e_HookKind hook : {e_HookKind::Level, e_HookKind::Snippet}) {
        for (e_Path path : {e_Path::Settings, e_Path::Instructions, e_Path::Suspension, e_Path::LevelChoice,
                            e_Path::MainMenu, e_Path::Restart, e_Path::QuitAndNewStart}) {
            cases.push_back({path, hook});
        }
    }
    for (e_HookKind hook : {e_HookKind::Level, e_HookKind::Snippet, e_HookKind::Coroutine, e_HookKind::SecondHook,
                            e_HookKind::SnippetFunction, e_HookKind::Checkpoint}) {
        for (e_Path path : {e_Path::Stay, e_Path::NextLevel, e_Path::Settings, e_Path::Instructions, e_Path::Suspension,
                            e_Path::LevelChoice, e_Path::MainMenu, e_Path::Restart, e_Path::QuitAndNewStart}) {
            cases.push_back({path, hook, e_Waits::EveryObject});
        }
    }
    return cases;
}

// Calls back when the story sets its state value: the story may go on after the level's last
// frame, once the player's answer to the level-solved popup has ended the loop.
class StoryWatch : public GameStateEventSink {
public:
    explicit StoryWatch(std::function<void()> onStory) : m_OnStory(std::move(onStory)) {}
    void OnStateValueChanged(GameState & /*state*/, const std::string & name) override
    {
        if (name == "story") {
            m_OnStory();
        }
    }

private:
    std::function<void()> m_OnStory;
};

class WaitingHookStoryTest : public ::testing::TestWithParam<StoryCase> {
protected:
    void SetUp() override
    {
        FixtureGame::Options options;
        options.levels = XmlElementText("Location1")
                             .Key("LocationName", "room1")
                             .Add(XmlElementText("Level")
                                      .Key("LevelName", c_StoryLevel)
                                      .Key("LuaScript", StoryLevelScript(GetParam()))
                                      .Add(XmlElementText("HOTask")
                                               .Key("TaskType", "wordlist")
                                               .Add(XmlElementText("SearchPool")
                                                        .Key("TotalCount", "3")
                                                        .Add(XmlElementText("SearchBlock").Key("SearchIds", "a,b,c")))))
                             .Add(XmlElementText("Level").Key("LevelName", c_StoryNextLevel).Key("LuaScript", "RunHOTask()"))
                             .Text();
        options.levelTexts = XmlElementText("Location1")
                                 .Add(XmlElementText("Level").Add(XmlElementText("HOTask")))
                                 .Add(XmlElementText("Level"))
                                 .Text();
        game = std::make_unique<FixtureGame>(options);
        game->State().SetCurrentLocation("room1");
        game->runner->UpdateLocationScreen(zyn::ProgressInfo::NoProgress());
        game->State().AddSink(storyWatch);
    }
    void TearDown() override { game->State().RemoveSink(storyWatch); }

    Location & Room() const { return game->State().GetCurrentLocation(); }
    LocObject & Object(const std::string & name) const { return game->ScriptObject(name); }
    int Found() const
    {
        int found = 0;
        for (const char * name : c_StoryObjects) {
            found += Object(name).GetGameState().IsFound() ? 1 : 0;
        }
        return found;
    }
    int Logged(const std::string & entry) const
    {
        const std::string log = game->State().GetStateValue("log");
        int count = 0;
        for (std::size_t at = log.find(entry); at != std::string::npos; at = log.find(entry, at + 1)) {
            ++count;
        }
        return count;
    }
    // The hook's waits that are over, and how many go on.
    int Waits() const { return Logged("out;"); }
    int HooksWaiting() const { return Logged("in;") - Waits(); }
    bool IsHookWaiting() const { return HooksWaiting() > 0; }
    void ClickFirstObjectLeft() const
    {
        for (int index = 0; index < FixtureGame::c_ObjectCount; ++index) {
            if (Object(c_StoryObjects[index]).GetGameState().IsExisting()) {
                game->ClickAt(FixtureGame::ObjectPoint(index));
                return;
            }
        }
    }

    // Every frame: what the story did so far, and the player's next step. Before leaving, one
    // object is found and its hook waits; once its wait is over (and, for the suspension,
    // once there is more unsaved play than a suspension saves), the player leaves. Back in
    // the level (or from the start, without a way out) the player finds the rest, and answers
    // the level-solved popup with the level choice, or the next level.
    void Step(FixtureGame & g)
    {
        const bool storyWent = !g.State().GetStateValue("story").empty();
        const bool nextCurrent = Room().GetGameState().GetCurrentLevel() == c_StoryNextLevel;
        if ((storyWent || nextCurrent) && foundAtStory < 0) {
            foundAtStory = Found();
        }
        LevelSolvedPopup * solved = g.LevelSolved();
        if (solved && solved->IsActive()) {
            storyAtLevelEnd = !g.State().GetStateValue("story").empty();
            const bool next = GetParam().path == e_Path::NextLevel;
            solved->QuitScreenLoop(zyn::ModalResult(next ? "NextLevel" : "ChooseLevel"));
            return;
        }
        const int frame = g.GetFrameCount();
        if (!left) {
            if (frame == 10) {
                ClickFirstObjectLeft();
            }
            if (Waits() == 0 || frame < 80) {
                return;
            }
            if (GetParam().path != e_Path::Suspension) {
                left = true;
                g.gameScreen->EndLoop(StoryLeavingCode(GetParam().path), std::string());
                return;
            }
            if (g.State().GetGameTime() - g.State().GetGameTimeAtLastSave() > GameRunner::c_SuspensionSaveTime + 1.0) {
                left = true;
                g.fake->window->SetSuspended(true);
                g.fake->window->SetSuspended(false);
            }
            return;
        }
        // Each object is found while no hook waits, or while one waits for the second hook's
        // case: a hook that waits for the last one waits when the search is over and its
        // level-solved popup comes, inside the first one's wait for the second hook's case.
        const int waitingHooks = GetParam().hook == e_HookKind::SecondHook ? 2 : 1;
        if (frame % 10 == 0 && HooksWaiting() < waitingHooks) {
            ClickFirstObjectLeft();
        }
    }

    // The level as the front end plays it: the level flow's play, again after the way out
    // with the level going on where it was or started afresh; a new start loads the save.
    void Play()
    {
        game->onFrame = [this](FixtureGame & g) { Step(g); };
        left = GetParam().path == e_Path::Stay || GetParam().path == e_Path::NextLevel;
        int code = game->helper->PlayLevel(false);
        if (GetParam().path == e_Path::NextLevel) {
            EXPECT_EQ(code, LoopRestart);
            EXPECT_EQ(game->State().GetCurrentLocationName(), "room2");
            return;
        }
        // The runner itself plays on after a suspension.
        if (GetParam().path == e_Path::Suspension || GetParam().path == e_Path::Stay) {
            EXPECT_EQ(code, LoopChooseLevel);
            return;
        }
        ASSERT_EQ(code, StoryLeavingCode(GetParam().path));
        if (GetParam().path == e_Path::QuitAndNewStart) {
            game->State().LoadGameState();
        }
        code = game->helper->PlayLevel(StoryResumes(GetParam().path));
        EXPECT_EQ(code, LoopChooseLevel);
    }

    std::unique_ptr<FixtureGame> game;
    bool left = false;
    // Whether a hook's wait had begun and not ended when the story went on, and whether the
    // story had gone on when the level-solved popup came.
    bool hookWaitingAtStory = false;
    bool storyAtLevelEnd = false;
    // How many objects were found when the story had gone on or the next level was current.
    int foundAtStory = -1;
    StoryWatch storyWatch{[this] {
        if (foundAtStory < 0) {
            foundAtStory = Found();
            hookWaitingAtStory = IsHookWaiting();
        }
    }};
};

TEST_P(WaitingHookStoryTest, TheStoryGoesOnOnlyAfterTheSearch)
{
    Play();
    ASSERT_TRUE(left);
    // The hook waited before the player left, and again when the level went on; a second
    // hook's wait began inside the first one's, and where that was at the level's end, both
    // broke there.
    const bool second = GetParam().hook == e_HookKind::SecondHook;
    EXPECT_GE(Waits(), second ? 1 : 2) << game->State().GetStateValue("log");
    EXPECT_EQ(Logged("in;in;") > 0, second) << game->State().GetStateValue("log");
    // The last object's hook, which waited for every object, still waited when the search
    // ended; the story went on first all the same, in the level's own location, and the
    // level's end came after it.
    EXPECT_EQ(hookWaitingAtStory, GetParam().waits == e_Waits::EveryObject) << game->State().GetStateValue("log");
    EXPECT_TRUE(storyAtLevelEnd) << "the level-solved popup came before the story";
    EXPECT_EQ(foundAtStory, FixtureGame::c_ObjectCount) << "the story went on with that many objects found";
    EXPECT_EQ(Logged("story;"), 1) << game->State().GetStateValue("log");
    EXPECT_EQ(game->State().GetStateValue("story"), "search_over");
    EXPECT_EQ(game->State().GetStateValue("where"), "room1");
    EXPECT_EQ(game->State().GetNextLevelLocation(), "room1");
    // What the story did is in the save that leaving the level wrote.
    game->State().LoadGameState();
    EXPECT_EQ(game->State().GetStateValue("story"), "search_over");
    EXPECT_EQ(game->State().GetStateValue("where"), "room1");
    EXPECT_EQ(game->State().GetNextLevelLocation(), "room1");
}

std::string StoryCaseName(const ::testing::TestParamInfo<StoryCase> & info)
{
    std::ostringstream name;
    name << info.param;
    return name.str();
}

INSTANTIATE_TEST_SUITE_P(Paths, WaitingHookStoryTest, ::testing::ValuesIn(StoryCases()), StoryCaseName);

// A story that waits after its search, with or without the last object's hook waiting: the
// level's end comes in the story's wait, and the player's answer ends the location loop and
// the wait with it. The story's lines before the wait are done and saved, those after it
// never run, and the log says so once, at the wait's line.
class WaitingStoryTest : public WaitingHookStoryTest {};

TEST_P(WaitingStoryTest, TheLevelsEndCutsTheStoryAtItsWaitAndTheLogSaysSoOnce)
{
    const zyn::test::LogCapture log;
    Play();
    EXPECT_TRUE(storyAtLevelEnd) << "the level-solved popup came before the story";
    EXPECT_EQ(game->State().GetStateValue("where"), "room1");
    EXPECT_EQ(game->State().GetStateValue("after_wait"), "");
    std::vector<std::string> told;
    for (const std::string & text : log.Texts(zyn::e_LogRecord::Warning)) {
        if (text.find("the level's end ends the level script at this wait") != std::string::npos) {
            told.push_back(text);
        }
    }
    // The fixture's levels file condenses the script to one line (the real game's line is
    // checked in its own test).
    EXPECT_THAT(told, ::testing::ElementsAre("levels.xml: room1/WordListLevel:1: the level's end ends the level "
                                             "script at this wait, and the lines after it do not run."));
    game->State().LoadGameState();
    EXPECT_EQ(game->State().GetStateValue("story"), "search_over");
    EXPECT_EQ(game->State().GetNextLevelLocation(), "room1");
}

INSTANTIATE_TEST_SUITE_P(Stories, WaitingStoryTest,
                         ::testing::Values(
                             StoryCase{e_Path::Stay, e_HookKind::Level, e_Waits::FirstObject, true},
                             StoryCase{e_Path::Stay, e_HookKind::Level, e_Waits::EveryObject, true},
                             StoryCase{e_Path::NextLevel, e_HookKind::Snippet, e_Waits::EveryObject, true},
                             StoryCase{e_Path::NextLevel, e_HookKind::Coroutine, e_Waits::EveryObject, true}),
                         StoryCaseName);

} // namespace
} // namespace TarnelCore
