// The real game program on a copy of the demonstration data, played by a new player into the
// mill's level, ended by a quit signal or the close of its window: whatever signals it was
// started to ignore, and whatever a level script's hook waits for meanwhile, it ends by
// itself with its exit save, which holds the game time reached.
#include "support/BuildFolder.h"
#include "support/GamePositions.h"
#include "support/GameRunPython.h"
#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/SlowCompileText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace zyn {
namespace {

// Runs the game in the folder argv[1] on the copy of the game in argv[2], every level's script
// the text of the file argv[3], with the signals named in argv[6] (joined by ",") ignored
// from the start, and the input lines of argv[4] ("click" names its point as positions.json
// does, "at" gives it); with
// argv[5] "close" these are the last (the window closes one frame after them), else argv[5]
// names the signals (joined by ",") that the game then gets, once the log
// holds the text argv[7], one after another while it runs: the next once the log shows the
// window's close, or two seconds after one of those ignored (at most argv[8] seconds after any
// other). A run still going argv[8] seconds after its last signal is killed. With argv[9] a
// number, the mill holds that many particle samples, "heavy", "heavy2" and on, which the
// level script may start, of one effect whose every number is at the limit of its row: thousands of particles as large as the file lets them be,
// drawn over the whole window, that never die, which the particle budget cuts down; argv[10] gives
// its keys (joined by ","), argv[11] its file's format ("pyro" or "ptc") and argv[12] its samples'
// StartCondition (none: they start as the location loads). It writes
// "key value" lines to result.txt: the seconds from the last signal to the game's end, the exit status,
// the signals that the game outlived, whether the log shows the exit save after the first
// signal (or the close), whether it says that the effect's file was cut down to its particle budget, and to
// its load budget ("cut_ahead"), how many of its files (with argv[13] "distinct", each sample
// has a file of its own) it says were stepped ahead only part of the way as they started, because
// the effects of the frame had spent the steps ahead ("cut_at_start"), and how many times it says
// that once more of a file ("cut_at_start_again"), how many times it says that the
// frame's budget cut it while it played, whether it shows the stop of a script for the game's end as
// an error after the first signal, the save's game time, the latest game time that the level script
// logged before it ("time" or "waiting" and the time), and the mean seconds that a frame took from the
// game's second second to the signal, as the times logged came (measured, not asserted).
const char c_Driver[] = R"PY(
import os, re, signal, subprocess, sys, time
folder, copy, script_file, steps, ending, ignored, wait_for, guard, heavy_samples, heavy_keys, heavy_format, \
    heavy_start, heavy_files = sys.argv[1:14]
guard = float(guard)
heavy_samples = int(heavy_samples or 0)
os.makedirs(folder)
set_level_script(copy, open(script_file).read())
if heavy_samples:
    data_folder = os.path.join(copy, 'brimdata/GameData')
    effects = os.path.join(data_folder, 'gfx/project/effects/locations')
    os.makedirs(effects, exist_ok=True)
    heavy = 'emitter heavy\n' + ''.join('  %s\n' % key for key in heavy_keys.split(',')) + 'end\n'
    header = b'PYRO\x00\x40\x02\x00\n' if heavy_format == 'pyro' else b'PTC 1\n'
    files = ['heavy%s' % (k + 1 if k and heavy_files == 'distinct' else '') for k in range(heavy_samples)]
    for name in set(files):
        open(os.path.join(effects, name + '.' + heavy_format), 'wb').write(header + heavy.encode())
    start = '<StartCondition>%s</StartCondition>' % heavy_start if heavy_start else ''
    settings = os.path.join(data_folder, 'xml/locations/mill_settings.xml')
    samples = ''.join('<ParticleSample><Name>heavy%s</Name><File>%s.%s</File><Position>680, 400</Position>'
                      '%s</ParticleSample>' % (k + 1 if k else '', files[k], heavy_format, start)
                      for k in range(heavy_samples))
    text = open(settings).read().replace('</Settings>', '<Particles>' + samples + '</Particles></Settings>')
    open(settings, 'w').write(text)
steps += '' if ending == 'close' else '\n100000 shot never\n'
environment = prepare_game_run(folder, copy, steps)
ignored = [getattr(signal, name) for name in filter(None, ignored.split(','))]
def ignore():
    for number in ignored:
        signal.signal(number, signal.SIG_IGN)
output = open(os.path.join(folder, 'output.txt'), 'w')
began = time.monotonic()
game = subprocess.Popen([os.path.join(copy, 'frontend/brimlock')], cwd=folder, env=environment, stdout=output,
                        stderr=output, preexec_fn=ignore)
# The game times that the level script logged, each with when it came.
came = {}
def running():
    for value in re.findall(r"LogEvent: 'time ([0-9.e+-]+)'", game_log(folder)):
        came.setdefault(float(value), time.monotonic())
    return game.poll() is None
report = result_writer(folder)
last = began
logged_before_end = None
outlived = []
if ending != 'close':
    while running() and wait_for not in game_log(folder) and time.monotonic() < began + guard:
        time.sleep(0.05)
    time.sleep(0.5)
    logged_before_end = len(game_log(folder))
    for name in ending.split(','):
        if not running():
            break
        logged = len(game_log(folder))
        game.send_signal(getattr(signal, name))
        last = time.monotonic()
        # A signal that asks the game to end shows in the log as its window's close, however
        # long a crowded machine takes to get there; one that is ignored shows nothing for two
        # seconds.
        wait = 2 if getattr(signal, name) in ignored else guard
        while running() and 'Window want to close.' not in game_log(folder)[logged:] and time.monotonic() < last + wait:
            time.sleep(0.05)
        if running() and 'Window want to close.' not in game_log(folder)[logged:]:
            outlived.append(name)
while running() and time.monotonic() < last + guard:
    time.sleep(0.05)
if running():
    game.kill()
status = game.wait()
report('ended_after', '%.3f' % (time.monotonic() - last))
report('status', 'signal%d' % -status if status < 0 else str(status))
report('outlived', ','.join(outlived) or 'none')
text = game_log(folder)
if logged_before_end is None:
    # The close: the exit save follows the end of the input script.
    over = text.rfind('Scripted run over')
    logged_before_end = over if over >= 0 else len(text)
report('exit_save', 'yes' if 'END GameState::SaveGameState' in text[logged_before_end:] else 'no')
report('ending_error', 'yes' if 'because the game is ending' in text[logged_before_end:] else 'no')
cut = "heavy.%s' is cut down, line 2: emitter 'heavy' " % heavy_format
report('cut', 'yes' if cut + 'keeps at most' in text else 'no')
report('cut_ahead', 'yes' if cut + 'is simulated ahead for' in text else 'no')
starts = re.findall(r"The particle effects file '(?:[^']*/)?(heavy[0-9]*)\.%s' is cut down as it starts, line 2: emitter 'heavy' "
                    % heavy_format, text)
report('cut_at_start', len(set(starts)))
report('cut_at_start_again', len(starts) - len(set(starts)))
times = [float(value) for value in re.findall(r"LogEvent: '(?:time|waiting) ([0-9.e+-]+)'", text[:logged_before_end])]
report('logged_time', max(times) if times else 'none')
report('frame_cuts', text.count("heavy.%s' is cut down while it plays, line 2: emitter 'heavy'" % heavy_format))
timed = sorted((value, when) for value, when in came.items() if value >= 2)
frames = (timed[-1][0] - timed[0][0]) * 60 if len(timed) > 1 else 0
report('frame_time', '%.4f' % ((timed[-1][1] - timed[0][1]) / frames) if frames else 'none')
report('saved_time', saved_game(folder).findtext('GameTime') or 'none')
)PY";

struct Ending {
    const char * name;
    // The level script, the input lines after the way into the level, and the text of the log
    // after which the signals come.
    std::string script;
    std::string steps;
    std::string waitFor;
    // "close", or the signals sent one after another.
    std::string ending;
    std::string ignored;
    // The signals that the game must outlive.
    std::string outlived = "none";
    // How many samples of the slow particle effect "heavy" the mill holds, its keys, its file's
    // format and when its samples start.
    int heavySamples = 0;
    std::string heavyKeys = std::string();
    std::string heavyFormat = "pyro";
    std::string heavyStart = "OnExternalEvent";
    // "distinct": each sample has a file of its own.
    std::string heavyFiles = std::string();
};

std::ostream & operator<<(std::ostream & out, const Ending & ending)
{
    return out << ending.name;
}

// Logs the game time at every whole second of it, so that the run knows what it has reached.
const std::string c_TimeLogger = "function Log(text) LogEvent(text .. ' ' .. GetGameTime()) end\n"
                                 "function OnGameTimeChanged() Log('time') end\n";
// A second of game time into the level.
const char c_InTheLevel[] = "LogEvent: 'time ";

std::map<std::string, std::string> RunEnding(const Ending & ending)
{
    test::TempFolder folder;
    test::WriteFileBytes(folder / "script.lua", ending.script);
    // A run into the level and a few seconds of slow frames takes half a minute alone, and four
    // times that on a machine loaded at twice its processors.
    const double guard = test::HangGuardSeconds(600);
    test::CopyTheGame(folder / "copy");
    EXPECT_EQ(test::RunPython(std::string(test::c_GameRunPython) + c_Driver, {folder / "run", folder / "copy", folder / "script.lua",
                                         test::IntoTheFirstLevelWithoutTips() + ending.steps, ending.ending, ending.ignored, ending.waitFor,
                                         std::to_string(guard), std::to_string(ending.heavySamples), ending.heavyKeys,
                                         ending.heavyFormat, ending.heavyStart, ending.heavyFiles}),
              0);
    return test::ReadRunResults(folder / "run/result.txt");
}

void ExpectEndedWithTheExitSave(const std::map<std::string, std::string> & result)
{
    EXPECT_EQ(result.at("status"), "0") << "the game did not end by itself";
    EXPECT_EQ(result.at("exit_save"), "yes") << "the game ended without its exit save";
    ASSERT_NE(result.at("logged_time"), "none");
    ASSERT_NE(result.at("saved_time"), "none");
    // The save's six digits may round the time down by less than a thousandth.
    EXPECT_GE(std::stod(result.at("saved_time")), std::stod(result.at("logged_time")) - 0.001);
}

class QuitSignalTest : public ::testing::TestWithParam<Ending> {};

// Every quit signal ends the game in its level with the exit save at the game time reached,
// whether the game was started with SIGTERM ignored (so that the display library put no
// handler of its own on it) or not; a signal ignored from the start stays ignored.
TEST_P(QuitSignalTest, EndsWithTheExitSaveAtTheGameTimeReached)
{
    const Ending & ending = GetParam();
    const std::map<std::string, std::string> result = RunEnding(ending);
    EXPECT_EQ(result.at("outlived"), ending.outlived);
    ExpectEndedWithTheExitSave(result);
}

std::vector<Ending> QuitSignals()
{
    const std::string script = c_TimeLogger + "RunHOTask()\nWaitOp()";
    const std::string steps;
    std::vector<Ending> endings;
    for (const char * name : {"SIGTERM", "SIGINT", "SIGHUP"}) {
        endings.push_back({name, script, steps, c_InTheLevel, name, ""});
    }
    endings.push_back({"SIGINTWithSIGTERMIgnored", script, steps, c_InTheLevel, "SIGINT", "SIGTERM"});
    endings.push_back({"SIGHUPWithSIGTERMIgnored", script, steps, c_InTheLevel, "SIGHUP", "SIGTERM"});
    endings.push_back(
        {"SIGHUPIgnoredThenSIGTERM", script, steps, c_InTheLevel, "SIGHUP,SIGTERM", "SIGHUP", "SIGHUP"});
    endings.push_back({"SIGTERMIgnoredThenSIGINT", script, steps, c_InTheLevel, "SIGTERM,SIGINT", "SIGTERM",
                       "SIGTERM"});
    return endings;
}

struct SlowFrames {
    const char * name;
    // The effect's keys, and how many samples of it the mill's level plays at once.
    const char * keys;
    int samples;
};

std::ostream & operator<<(std::ostream & out, const SlowFrames & slow)
{
    return out << slow.name;
}

class SlowFramesTest : public ::testing::TestWithParam<SlowFrames> {};

// A particle effect whose numbers are at their limits is cut down to one emitter's particle
// budget, said with its file and line; many of them in one location are cut down to one
// frame's budget as they play, said once with the file and line; and SIGTERM ends the game
// with its exit save: no loop that the end unwinds through draws one more frame. (How long
// frames take and how soon after the signal the game ends are measured, not asserted:
// result.txt holds them as frame_time and ended_after.)
TEST_P(SlowFramesTest, SIGTERMEndsTheGameWithItsExitSave)
{
    const SlowFrames & slow = GetParam();
    const std::string start = "  if not heavy then\n    heavy = true\n    StartParticleEffect('heavy')\n"
                              "    for k = 2, " + std::to_string(slow.samples) + " do StartParticleEffect('heavy' .. k) end\n"
                              "  end\n";
    Ending ending{"SlowFrames", c_TimeLogger + "function OnGameTimeChanged()\n  Log('time')\n" + start +
                                    "end\nRunHOTask()\nWaitOp()",
                  "", "LogEvent: 'time 3", "SIGTERM", ""};
    ending.heavySamples = slow.samples;
    ending.heavyKeys = slow.keys;
    const std::map<std::string, std::string> result = RunEnding(ending);
    ExpectEndedWithTheExitSave(result);
    EXPECT_EQ(result.at("cut"), "yes") << "the log does not say that the effect was cut down";
    if (slow.samples > 1) {
        EXPECT_EQ(result.at("frame_cuts"), "1") << "the log does not say once that the frame's budget cut the effect";
    }
    std::cout << slow.name << ": a frame took " << result.at("frame_time") << " s; SIGTERM to the game's end "
              << result.at("ended_after") << " s\n";
}

const char c_EveryLimit[] = "burst 16384,max 16384,rate 100000,duration 0,life 3600 3600,speed 0 0,size 4096 4096,"
                            "color 1 1 1 0.01 1 1 1 0.01";

INSTANTIATE_TEST_SUITE_P(
    Effects, SlowFramesTest,
    ::testing::Values(SlowFrames{"OneAtEveryLimit", c_EveryLimit, 1}, SlowFrames{"FiftyAtEveryLimit", c_EveryLimit, 50},
                      SlowFrames{"LargeSmoke", "max 1000,rate 1000,duration 0,life 10 10,size 1024 1024", 1},
                      SlowFrames{"Size256AtTheMaximum", "max 16384,rate 100000,duration 0,life 3600 3600,size 256 256", 1}),
    [](const ::testing::TestParamInfo<SlowFrames> & info) { return std::string(info.param.name); });

// The mill's samples of "ptc" effects shown an hour into their life, every other number at the
// limit of its row and their particles small, so that what the steps ahead may cost, not the
// particle budget, cuts them; they start as the location loads, and SIGTERM comes once the log
// holds waitFor. The game ends by itself with its exit save.
std::map<std::string, std::string> RunSlowLoad(const char * name, int samples, const std::string & files,
                                               const std::string & waitFor)
{
    Ending ending{name, c_TimeLogger + "RunHOTask()\nWaitOp()", "", waitFor, "SIGTERM", ""};
    ending.heavySamples = samples;
    ending.heavyKeys = "interval1 3600,max 16384,rate 100000,duration 0,life 3600 3600,speed 0 0,size 8 8";
    ending.heavyFormat = "ptc";
    ending.heavyStart = "";
    ending.heavyFiles = files;
    const std::map<std::string, std::string> result = RunEnding(ending);
    EXPECT_EQ(result.at("status"), "0") << "the game did not end by itself";
    EXPECT_EQ(result.at("exit_save"), "yes") << "the game ended without its exit save";
    return result;
}

// One such effect is cut down as its file is read, said with its file and line; SIGTERM as the
// location loads, while the effect is stepped ahead, ends the game. (How soon after the signal
// it ends is measured, not asserted.)
TEST(SlowLoadTest, SIGTERMWhileAnEffectIsSteppedAheadEndsTheGameWithItsExitSave)
{
    const std::map<std::string, std::string> result =
        RunSlowLoad("SlowLoad", 1, "", "TScreen creating. Id: project/Screens/Location");
    EXPECT_EQ(result.at("cut_ahead"), "yes") << "the log does not say that the steps ahead were cut down";
    std::cout << "SIGTERM to the game's end as an effect is stepped ahead: " << result.at("ended_after") << " s\n";
}

// Fifty samples, each of a file of its own that alone fills what the steps ahead of a frame may
// cost: as the location loads them they share that one budget, so that the load takes about
// what one of them takes, and each file that the budget left short is said once, with its file
// and line; SIGTERM then ends the game. (How soon after the signal it ends is measured, not
// asserted.)
TEST(SlowLoadTest, FiftyDistinctEffectsSteppedAheadShareOneBudgetAndSIGTERMEndsTheGame)
{
    const std::map<std::string, std::string> result =
        RunSlowLoad("SlowLoadOfFifty", 50, "distinct", "is cut down as it starts");
    EXPECT_EQ(result.at("cut_at_start"), "49") << "not every file started after the budget was spent is named";
    EXPECT_EQ(result.at("cut_at_start_again"), "0") << "a file is named more than once";
    std::cout << "SIGTERM to the game's end after fifty effects stepped ahead: " << result.at("ended_after") << " s\n";
}

// SIGTERM while the level's scripts compile a text on which Lua's compiler works for many seconds
// stops the compile, and the game ends with its exit save as between two scripts: the stop is
// no error of the script, neither shown nor logged. (How soon after the signal it ends is
// measured, not asserted.)
TEST(SlowCompileTest, SIGTERMEndsTheGameWithItsExitSaveAndNoScriptError)
{
    const Ending ending{"SlowCompile", test::SlowCompileText(900000), "",
                        "TScreen activate. Id: project/Screens/Location", "SIGTERM", ""};
    const std::map<std::string, std::string> result = RunEnding(ending);
    EXPECT_EQ(result.at("status"), "0") << "the game did not end by itself";
    EXPECT_EQ(result.at("exit_save"), "yes") << "the game ended without its exit save";
    EXPECT_EQ(result.at("ending_error"), "no") << "the game's end was shown as the script's error";
    std::cout << "SIGTERM to the game's end during a compile: " << result.at("ended_after") << " s\n";
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, ::testing::ValuesIn(QuitSignals()),
                         [](const ::testing::TestParamInfo<Ending> & info) { return std::string(info.param.name); });

// One hook that may wait, and the input that makes its event happen in the mill's level.
struct Hook {
    const char * name;
    const char * parameters;
    // Lines of the script before the search starts.
    std::string before;
};

class WaitingHookEndingTest : public ::testing::TestWithParam<Ending> {};

// A hook that waits for good when the window closes or SIGTERM comes: the game ends by
// itself with its exit save at the game time reached, the object found kept in it.
TEST_P(WaitingHookEndingTest, TheGameEndsWithItsExitSaveWhileAHookWaits)
{
    const std::map<std::string, std::string> result = RunEnding(GetParam());
    ExpectEndedWithTheExitSave(result);
}

std::vector<Ending> WaitingHookEndings()
{
    const std::vector<Hook> hooks = {
        {"OnObjectFound", "object", ""},
        {"OnObjectClickDown", "object, index", ""},
        {"OnLocationClicked", "nothingHit", ""},
        {"OnGameTimeChanged", "seconds", ""},
        {"OnStateFlagChanged", "flag", "SetStateFlag('told')"},
    };
    // The cup is found at frame 1000, the first click in the level; the window closes at
    // frame 1301, a few seconds into every hook's wait.
    const std::string clicks = "1000 click location_mill/cup\n1100 click location_mill/key\n";
    std::vector<Ending> endings;
    for (const Hook & hook : hooks) {
        const std::string script = c_TimeLogger + "waited = false\nfunction " + hook.name + "(" + hook.parameters +
                                   ")\n  if waited then return end\n  waited = true\n  Log('waiting')\n"
                                   "  WaitTime(1000)\nend\n" +
                                   hook.before + "\nRunHOTask()\nWaitOp()";
        endings.push_back({"", script, clicks + "1300 shot waiting", "", "close", ""});
        endings.back().name = hook.name;
        endings.push_back({"", script, clicks, "LogEvent: 'waiting ", "SIGTERM", ""});
        endings.back().name = hook.name;
    }
    return endings;
}

INSTANTIATE_TEST_SUITE_P(Hooks, WaitingHookEndingTest, ::testing::ValuesIn(WaitingHookEndings()),
                         [](const ::testing::TestParamInfo<Ending> & info) {
                             return std::string(info.param.name) + (info.param.ending == "close" ? "Close" : "SIGTERM");
                         });

} // namespace
} // namespace zyn
