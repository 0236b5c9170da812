// The real game program on a copy of the demonstration data, whose mill is searched for two
// objects: a new player plays into the mill, whose level script has a story after its search,
// and finds both objects while the last object's hook waits. The story goes on first, in the
// mill, and the level's end comes after it; the player then goes on to the next level, or the
// window closes, or SIGTERM comes, while the level's end shows. The exit save holds what the
// story did, whichever way the game ends.
#include "support/BuildFolder.h"
#include "support/GamePositions.h"
#include "support/GameRunPython.h"
#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace zyn {
namespace {

// Runs the game in the folder argv[1] on the copy of the game in argv[2], every level's script
// the text of the file argv[3] (kept with its lines), the mill's word list cut down to the cup
// and the key, with the input lines of argv[4] ("click" names its point as positions.json does,
// "at" gives it). With argv[5] "close" these are the last (the window closes one frame after
// them); with "SIGTERM" the game gets that signal once the log holds the text argv[6]. A run
// still going argv[7] seconds after its start or its signal is killed. It writes "key value"
// lines to result.txt: the exit status, whether the log shows the exit save after the end
// (the close or the signal), the log's count of the text argv[8] and where it first comes
// (-1 when it does not), where the story's event and the level-solved popup first show, and
// the saved game's current location, next level's location and every state value ("value_"
// and its name).
const char c_StoryDriver[] = R"PY(
import os, re, signal, subprocess, sys, time
folder, copy, script_file, steps, ending, wait_for, guard, counted = sys.argv[1:9]
guard = float(guard)
os.makedirs(folder)
set_level_script(copy, open(script_file).read())
# The mill's word list is the first level of the catalogue: the cup (ID2) and the key (ID3).
levels = os.path.join(copy, 'brimdata/GameData/xml/levels.xml')
text = re.sub(r'<TotalCount>10</TotalCount>(\s*<SearchBlock>\s*)<SearchIds>[^<]*</SearchIds>',
              r'<TotalCount>2</TotalCount>\1<SearchIds>ID2,ID3</SearchIds>', open(levels).read(), count=1)
open(levels, 'w').write(text)
steps += '' if ending == 'close' else '\n100000 shot never\n'
environment = prepare_game_run(folder, copy, steps)
output = open(os.path.join(folder, 'output.txt'), 'w')
game = subprocess.Popen([os.path.join(copy, 'frontend/brimlock')], cwd=folder, env=environment, stdout=output,
                        stderr=output)
last = time.monotonic()
ended_at = None
if ending == 'SIGTERM':
    while game.poll() is None and wait_for not in game_log(folder) and time.monotonic() < last + guard:
        time.sleep(0.05)
    ended_at = len(game_log(folder))
    game.send_signal(signal.SIGTERM)
    last = time.monotonic()
while game.poll() is None and time.monotonic() < last + guard:
    time.sleep(0.05)
if game.poll() is None:
    game.kill()
status = game.wait()
text = game_log(folder)
if ended_at is None:
    over = text.rfind('Scripted run over')
    ended_at = over if over >= 0 else len(text)
report = result_writer(folder)
report('status', 'signal%d' % -status if status < 0 else str(status))
report('exit_save', 'yes' if 'END GameState::SaveGameState' in text[ended_at:] else 'no')
report('counted', text.count(counted))
report('counted_at', text.find(counted))
report('story_at', text.find("LogEvent: 'story "))
report('solved_at', text.find('TScreen show. Id: project/Popups/LevelSolved'))
saved = saved_game(folder)
report('current', saved.findtext('CurrentLocation') or 'none')
report('next_level', saved.findtext('NextLevelLocation') or 'none')
values = (saved.findtext('StateValues') or '').split(',')
for name, value in zip(values[0::2], values[1::2]):
    report('value_' + name, value.replace(' ', '_') or 'none')
)PY";

// A level script whose last object's hook waits, and how the game ends.
struct StoryEnding {
    const char * name;
    // The hooks' part of the level script, before the search.
    std::string hooks;
    // The input lines after the way into the level, and "close" or "SIGTERM" with the text of
    // the log after which the signal comes.
    std::string steps;
    std::string ending;
    std::string waitFor;
    // The story waits a second after its first part, and then sets its state value "after".
    bool storyWaits = false;
};

std::ostream & operator<<(std::ostream & out, const StoryEnding & ending)
{
    return out << ending.name;
}

// The hook waits a second of game time for every object found, as the level's hook, as a
// snippet's or in a coroutine that the level's hook resumes.
const char c_HookWait[] = "function HookWait() WaitTime(1) end\n";
const std::string c_LevelHook = std::string(c_HookWait) + "function OnObjectFound(object) HookWait() end\n";
const std::string c_SnippetHook = "--[[snippet finder\n" + c_LevelHook + "]]\nAddCallbackSnippet('finder')\n";
const std::string c_CoroutineHook = std::string(c_HookWait) +
                                    "function OnObjectFound(object) coroutine.resume(coroutine.create(HookWait)) end\n";

// The story after the search: where it runs, which of the mill's honey and the attic's doll
// it sees, and the next level it makes current.
const char c_LevelStory[] = "RunHOTask()\n"
                            "WaitOp()\n"
                            "local seen = GetLocationName()\n"
                            "if IsExisting('honey') then seen = seen .. '+honey' end\n"
                            "if IsExisting('doll') then seen = seen .. '+doll' end\n"
                            "SetStateValue('story', seen)\n"
                            "LogEvent('story ' .. seen)\n"
                            "EnableLevel('PictureListLevel')\n";
const char c_StoryAfterItsWait[] = "WaitTime(1)\nSetStateValue('after', 'yes')\n";

std::string StoryScript(const StoryEnding & ending)
{
    return ending.hooks + c_LevelStory + (ending.storyWaits ? c_StoryAfterItsWait : "");
}

// The new player's way into the first level, who declines the tutorials; the cup is found at
// frame 1000 and the key, once the cup's hook is over, at frame 1080, and a click at the
// window's middle closes each award popup that the level's end shows before the level-solved
// popup.
std::string IntoTheMillAndBothFound()
{
    std::string steps = test::IntoTheFirstLevelWithoutTips();
    steps += "1000 click location_mill/cup\n1080 click location_mill/key\n";
    for (int frame = 1260; frame <= 1380; frame += 40) {
        steps += std::to_string(frame) + " at 400 300\n";
    }
    return steps;
}

// The log's line that says where the level's end cut the story: at its wait, in the mill.
std::string StoryCut(const StoryEnding & ending)
{
    const std::string script = StoryScript(ending);
    const std::string before = script.substr(0, script.find(c_StoryAfterItsWait));
    return "levels.xml: mill/WordListLevel:" + std::to_string(std::count(before.begin(), before.end(), '\n') + 1) +
           ": the level's end ends the level script at this wait, and the lines after it do not run.";
}

std::map<std::string, std::string> RunStoryEnding(const StoryEnding & ending)
{
    test::TempFolder folder;
    test::WriteFileBytes(folder / "script.lua", StoryScript(ending));
    test::CopyTheGame(folder / "copy");
    EXPECT_EQ(test::RunPython(std::string(test::c_GameRunPython) + c_StoryDriver,
                              {folder / "run", folder / "copy", folder / "script.lua",
                               IntoTheMillAndBothFound() + ending.steps, ending.ending, ending.waitFor,
                               std::to_string(test::HangGuardSeconds(120)), StoryCut(ending)}),
              0);
    return test::ReadRunResults(folder / "run/result.txt");
}

std::string ValueOf(const std::map<std::string, std::string> & result, const std::string & key)
{
    const auto found = result.find(key);
    return found == result.end() ? "none" : found->second;
}

class LevelStoryTest : public ::testing::TestWithParam<StoryEnding> {};

// The story ran in the mill, before the level-solved popup, and the game ended by itself with
// its exit save, which holds the story's value and the level it made the next.
TEST_P(LevelStoryTest, TheStoryRunsInItsLocationBeforeTheLevelsEndAndIsSaved)
{
    const StoryEnding & ending = GetParam();
    const std::map<std::string, std::string> result = RunStoryEnding(ending);
    EXPECT_EQ(ValueOf(result, "status"), "0") << "the game did not end by itself";
    EXPECT_EQ(ValueOf(result, "exit_save"), "yes") << "the game ended without its exit save";
    ASSERT_NE(ValueOf(result, "solved_at"), "-1") << "the level-solved popup never showed";
    ASSERT_NE(ValueOf(result, "story_at"), "-1") << "the story never ran";
    EXPECT_LT(std::stol(ValueOf(result, "story_at")), std::stol(ValueOf(result, "solved_at")))
        << "the level-solved popup came before the story";
    EXPECT_EQ(ValueOf(result, "value_story"), "mill+honey") << "the story ran elsewhere, or never";
    EXPECT_EQ(ValueOf(result, "next_level"), "attic") << "the story's EnableLevel is not in the save";
    // A story that waits is cut there, said once at the wait's line; one that does not is not.
    EXPECT_EQ(ValueOf(result, "value_after"), "none") << "the story went on past the wait that the level's end cut";
    EXPECT_EQ(ValueOf(result, "counted"), ending.storyWaits ? "1" : "0") << StoryCut(ending);
}

std::vector<StoryEnding> StoryEndings()
{
    // The level-solved popup's next level, and a few frames in the attic before the close.
    const std::string next = "1500 click LevelSolved/NextLevel\n1600 shot attic\n";
    return {
        {"NextLevelAfterTheLevelsHook", c_LevelHook, next, "close", ""},
        {"CloseInTheLevelsEndAfterASnippetsHook", c_SnippetHook, "1440 shot solved\n", "close", ""},
        {"SIGTERMInTheLevelsEndAfterACoroutineInAHook", c_CoroutineHook, "",
         "SIGTERM", "TScreen show. Id: project/Popups/LevelSolved"},
        {"NextLevelAfterAStoryThatWaits", c_LevelHook, next, "close", "", true},
    };
}

INSTANTIATE_TEST_SUITE_P(Endings, LevelStoryTest, ::testing::ValuesIn(StoryEndings()),
                         [](const ::testing::TestParamInfo<StoryEnding> & info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace zyn
