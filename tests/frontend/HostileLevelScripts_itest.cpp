// The real game program on the demonstration data with a hostile script as every level's
// script, played by a player with saved progress: whatever the script does, the game stays
// within its memory, answers SIGTERM, names the level in its log, keeps the player's progress
// and starts again as usual.
#include "engine/runtime/ScriptBudget.h"

#include "support/BuildFolder.h"
#include "support/GameRunPython.h"
#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace zyn {
namespace {

// Drives the game in three runs, in the folder given as argv[1], on a copy of the game in
// argv[2]:
// 1. a new player goes into the first level, puts its tutorial away and the window closes;
//    the save then gets the flag "kept_progress". This run is the same for every case: the
//    first case to need it plays it and leaves the player's data in the build folder
//    ("hostile-first", beside what the build made it from, under a lock), and the others copy
//    that, unless the game program or its data has changed since;
// 2. every level's script becomes the text of the file argv[3]; the player goes into the
//    mill's level (with the input lines of argv[7] and the program's arguments of argv[8]);
//    once the log holds argv[4] argv[5] times and the game has shown pictures of two frames
//    some seconds of game time into the level, a second of game time apart (the frames a
//    second of real time between them are its frame rate), it has half a second more, then
//    gets the signal named by argv[9] (SIGTERM, SIGINT or SIGHUP); with argv[10] "yes", half a
//    second after the log holds the text, while the script holds the frames;
// 3. the next start goes into the mill again and ends by the close of its window, a second
//    of game time into the level.
// With argv[11] "yes" the case compares frame rates: the hostile run's pictures come eight
// seconds of game time into the level, not four, and the next start plays as long and measures
// the game's own frame rate over as many frames.
// A run still going after argv[6] seconds is killed. It writes "key value" lines to result.txt;
// "log_mb" is the largest of the hostile run's logs, the debug log, the sound log and the
// statistics journal, each of which it gives in KB too.
const char c_Driver[] = R"PY(
import fcntl, hashlib, os, re, resource, shutil, signal, subprocess, sys, time
import xml.etree.ElementTree as ET
folder, build, script_file, wait_for, occurrences, guard, extra_steps, extra_args, ending, at_once, rates = \
    sys.argv[1:12]
occurrences = int(occurrences)
guard = float(guard)
os.makedirs(folder)
copy = os.path.join(folder, 'copy')
shutil.copytree(os.path.join(build, 'brimdata'), os.path.join(copy, 'brimdata'))
os.makedirs(os.path.join(copy, 'frontend'))
for name in ('brimlock', 'ResourceLoader.xml', 'libvelmometrics.so'):
    shutil.copy2(os.path.join(build, 'frontend', name), os.path.join(copy, 'frontend', name))
data = os.path.join(folder, 'data')
log = os.path.join(data, 'Velmocore/Brimlock/ProgramLog/Current/zyn1-debug.log')
sound_log = os.path.join(data, 'Velmocore/Brimlock/ProgramLog/Current/sound-debug.log')
state = os.path.join(folder, 'state')
os.chmod(folder, 0o700)
# The statistics journal goes to the run's own state folder, never the user's.
environment = dict(os.environ, XDG_DATA_HOME=data, XDG_STATE_HOME=state, XDG_RUNTIME_DIR=folder,
                   SDL_VIDEODRIVER='offscreen',
                   VELMO_FRAME_TIME='0.0166667', VELMO_SEED='1', ALSOFT_DRIVERS='null',
                   VELMO_FRAMES_DIR=os.path.join(folder, 'frames'))
def journals():
    folder = os.path.join(state, 'velmometrics')
    return [os.path.join(folder, name) for name in os.listdir(folder)] if os.path.isdir(folder) else []
def start(name, input_steps, arguments=()):
    # What the logs say counts from this run on.
    for path in [log, sound_log] + journals():
        if os.path.exists(path):
            os.remove(path)
    path = os.path.join(folder, name + '.txt')
    open(path, 'w').write(game_input_script(copy, input_steps))
    output = open(os.path.join(folder, name + '-output.txt'), 'w')
    return subprocess.Popen([os.path.join(copy, 'frontend/brimlock')] + list(arguments), cwd=folder,
                            env=dict(environment, VELMO_INPUT_SCRIPT=path), stdout=output, stderr=output)
# The status and the peak memory of each game that ended, and the processor seconds of all its
# threads.
ended = {}
processor_seconds = {}
def running(game):
    if game.pid not in ended:
        pid, status, usage = os.wait4(game.pid, os.WNOHANG)
        if pid:
            ended[game.pid] = (status, usage.ru_maxrss)
            processor_seconds[game.pid] = usage.ru_utime + usage.ru_stime
    return game.pid not in ended
def processor_seconds_so_far(game):
    # The user and system times of all its threads, fields 14 and 15, after the name in brackets.
    fields = open('/proc/%d/stat' % game.pid).read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')
def finish(game, began):
    deadline = began + guard
    while running(game):
        if time.monotonic() > deadline:
            game.kill()
        time.sleep(0.02)
    return ended[game.pid]
report = result_writer(folder)
def status_text(status):
    return 'signal%d' % os.WTERMSIG(status) if os.WIFSIGNALED(status) else str(os.WEXITSTATUS(status))

def play_first():
    began = time.monotonic()
    status, _ = finish(start('first', '''205 click MainMenu/Play
262 key Backspace
263 key Backspace
264 key Backspace
265 key Backspace
266 key Backspace
267 key Backspace
270 text Tester
285 click NewPlayer/OK
390 click TutorialQuestion/Yes
600 click ChooseBox/box_mill
800 click ChooseLevel/mill
900 at 592 215
907 at 400 280
960 shot level'''), began)
    return status_text(status)
def what_the_first_run_plays():
    # The game program and every file of its data, by size and time of change.
    digest = hashlib.sha256()
    for base, names, files in os.walk(copy):
        names.sort()
        for name in sorted(files):
            info = os.stat(os.path.join(base, name))
            digest.update(('%s %d %d\n' % (os.path.relpath(os.path.join(base, name), copy), info.st_size,
                                            info.st_mtime_ns)).encode())
    return digest.hexdigest()
def first_run():
    template = os.path.join(build, 'hostile-first')
    with open(template + '.lock', 'w') as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        made_of = what_the_first_run_plays()
        stamp = os.path.join(template, 'made-of.txt')
        if not os.path.exists(stamp) or open(stamp).read() != made_of:
            first = play_first()
            if first != '0':
                return first
            shutil.rmtree(template, ignore_errors=True)
            made = template + '.new'
            shutil.rmtree(made, ignore_errors=True)
            for part in ('data', 'state'):
                if os.path.isdir(os.path.join(folder, part)):
                    shutil.copytree(os.path.join(folder, part), os.path.join(made, part))
            open(os.path.join(made, 'made-of.txt'), 'w').write(made_of)
            os.rename(made, template)
            return first
        for part in ('data', 'state'):
            if os.path.isdir(os.path.join(template, part)):
                shutil.copytree(os.path.join(template, part), os.path.join(folder, part))
        return '0'
report('first', first_run())
user = os.path.join(data, 'Velmocore/Brimlock/UserData')
player = os.path.join(user, ET.parse(os.path.join(user, 'PlayerManager.xml')).getroot().findtext('ActivePlayer'))
save = os.path.join(player, 'save1.dat')
tree = ET.parse(save)
flags = tree.getroot().find('StateFlags')
if flags is None:
    flags = ET.SubElement(tree.getroot(), 'StateFlags')
flags.text = ','.join(sorted(set(filter(None, (flags.text or '').split(','))) | {'kept_progress'}))
tree.write(save)

levels = os.path.join(copy, 'brimdata/GameData/xml/levels.xml')
text = open(levels).read()
hostile = open(script_file).read().replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
text, count = re.subn(r'<LuaScript>.*?</LuaScript>', lambda m: '<LuaScript>' + hostile + '</LuaScript>', text,
                      flags=re.S)
open(levels, 'w').write(text)
report('levels', count)
# Each click comes some frames after its screen takes clicks; the level begins about frame 310.
into_the_mill = '205 click MainMenu/Play\n250 click ChooseBox/box_mill\n295 click ChooseLevel/mill\n'
going_frame = 780 if rates == 'yes' else 540

began = time.monotonic()
# Frames go on while the script runs: frames some seconds of game time into the level are shown,
# and how soon the second follows the first is the frame rate.
going = os.path.join(folder, 'frames', 'going.png')
rate = os.path.join(folder, 'frames', 'rate.png')
game = start('hostile', into_the_mill + extra_steps + '\n%d shot going\n%d shot rate\n100000 shot never'
             % (going_frame, going_frame + 60), extra_args.split())
# A script that holds the frames gets the signal while it runs, without waiting for them.
while running(game) and (game_log(folder).count(wait_for) < occurrences or (at_once != 'yes' and not os.path.exists(rate))) \
        and time.monotonic() < began + guard:
    time.sleep(0.05)
time.sleep(0.5)
term = -1.0
logged_before_end = len(game_log(folder))
processor_at_term = 0.0
if running(game):
    processor_at_term = processor_seconds_so_far(game)
    game.send_signal(getattr(signal, ending))
    term = time.monotonic()
# The guard runs again from the SIGTERM: a crowded machine may have spent the first one
# reaching what the case waits for, and the end must not be cut by SIGKILL for that.
status, rss = finish(game, term if term > 0 else began)
report('hostile', status_text(status))
# The game's exit save, after the signal.
report('exit_save', 'yes' if 'END GameState::SaveGameState' in game_log(folder)[logged_before_end:] else 'no')
report('term_seconds', '%.2f' % (time.monotonic() - term) if term > 0 else 'none')
report('term_processor_seconds', '%.2f' % (processor_seconds[game.pid] - processor_at_term) if term > 0 else 'none')
report('rss_mb', rss // 1024)
sizes = {'debug': os.path.getsize(log), 'sound': os.path.getsize(sound_log) if os.path.exists(sound_log) else 0,
         'journal': sum(os.path.getsize(path) for path in journals())}
for kind, size in sorted(sizes.items()):
    report(kind + '_log_kb', size // 1024)
report('log_mb', max(sizes.values()) // (1 << 20))
report('save_kb', os.path.getsize(save) // 1024)
report('progress', 'kept' if 'kept_progress' in (ET.parse(save).getroot().findtext('StateFlags') or '') else 'lost')
report('frames', 'going' if os.path.exists(going) else 'held')
shown = [os.path.getmtime(path) for path in (going, rate) if os.path.exists(path)]
report('fps', '%.1f' % (60 / max(shown[1] - shown[0], 0.001)) if len(shown) == 2 else 'none')
shutil.copy(log, os.path.join(folder, 'hostile-log.txt'))
if os.path.exists(sound_log):
    shutil.copy(sound_log, os.path.join(folder, 'hostile-sound-log.txt'))
shutil.copy(save, os.path.join(folder, 'hostile-save.txt'))

began = time.monotonic()
status, rss = finish(start('next', into_the_mill + ('520 shot baseline\n580 shot next' if rates == 'yes' else '370 shot next')),
                     began)
report('next', status_text(status))
report('next_rss_mb', rss // 1024)
# The game's own frame rate on this machine now, over as many frames as the hostile run's.
shown = [os.path.getmtime(os.path.join(folder, 'frames', name + '.png')) for name in ('baseline', 'next')
         if os.path.exists(os.path.join(folder, 'frames', name + '.png'))]
report('next_fps', '%.1f' % (60 / max(shown[1] - shown[0], 0.001)) if len(shown) == 2 else 'none')
report('next_seconds', '%.1f' % (time.monotonic() - began))
shutil.copy(log, os.path.join(folder, 'next-log.txt'))
report('next_progress', 'kept' if 'kept_progress' in (ET.parse(save).getroot().findtext('StateFlags') or '') else 'lost')
)PY";

// One hostile class: its script, the log text that shows it has done its work (SIGTERM
// follows), the text that must then be in the log of that run (or of the next start, for
// what only the next start does), naming the level, what the run adds to the way into the
// level, how often the first text comes, and a text that the save must still hold after the
// run.
// The text of a hostile script, shared by the copies of its case, or made only as the case runs:
// every start of the test program lists the cases, and the longest texts are megabytes.
class ScriptText {
public:
    ScriptText(const char * text) : ScriptText(std::string(text)) {}
    ScriptText(std::string text) : m_Text(std::make_shared<const std::string>(std::move(text))) {}
    template <typename Make, typename = std::enable_if_t<std::is_invocable_r_v<std::string, Make>>>
    ScriptText(Make make) : m_Make(std::move(make))
    {
    }

    std::string Text() const { return m_Make ? m_Make() : *m_Text; }

private:
    std::shared_ptr<const std::string> m_Text;
    std::function<std::string()> m_Make;
};

struct Hostile {
    const char * name;
    ScriptText script;
    std::string waitFor;
    std::string named;
    std::string steps;
    std::string arguments;
    int occurrences = 1;
    std::string saved{};
    bool namedAtNextStart = false;
    // A text that the log of the run must not hold.
    std::string absent{};
    // Texts that the sound log of the run must hold in this order, and one that it must not.
    std::vector<std::string> soundLogHolds{};
    std::string soundLogLacks{};
    // Whether the frames go on at the game's own rate, as far as a crowded machine lets them
    // (the script takes a small part of each frame).
    bool atGameRate = false;
    // The signal that asks the game to end once the script has done its work, and whether it
    // comes while the script holds the frames (half a second after the log shows that it began).
    std::string ending = "SIGTERM";
    bool whileHeld = false;
};

std::ostream & operator<<(std::ostream & out, const Hostile & hostile)
{
    return out << hostile.name;
}

// The text of count snippets, each made of its number.
std::string Snippets(int count, const std::function<std::string(int)> & body)
{
    std::string text;
    for (int number = 1; number <= count; ++number) {
        text += "\n--[[snippet " + std::to_string(number) + "\n" + body(number) + "\n]]";
    }
    return text;
}

const char c_Level[] = "levels.xml: mill/WordListLevel";
// A script that logs this first has begun to run once the log has "LogEvent: 'started'".
const std::string c_LogStarted = "LogEvent('started')\n";
const char c_Started[] = "LogEvent: 'started'";
// The line that tells what the level's scripts had dropped of the log past their share.
const std::string c_Dropped = std::string("of the scripts of ") + c_Level + " dropped";

// Thirty-three times the name, as the arguments of a call.
std::string ThirtyThree(const std::string & name)
{
    std::string arguments = name;
    for (int i = 0; i < 32; ++i) {
        arguments += ", " + name;
    }
    return arguments;
}

// A loop that calls the body count times a frame (a wait of a hundredth of a second lets the
// game show one) for as long as the level lasts.
std::string EachFrame(int count, const std::string & body)
{
    return "while true do for i = 1, " + std::to_string(count) + " do " + body + " end WaitTime(0.01) end";
}

// Things a script makes the engine keep, each new at every call: the engine refuses them past
// its caps with an error or warning that names the level, and what reaches the save stays
// small.
std::vector<Hostile> KeptData()
{
    const std::string level = c_Level;
    const std::string big = "local big = string.rep('k', 60000)\n";
    return {
        {"TrophyIdsOf60KB", c_LogStarted + big + EachFrame(1000, "Trophy(big .. i .. GetGameTime())"), level, level, "",
         ""},
        {"TrophyIdsWithCommas", c_LogStarted + EachFrame(1000, "Trophy('a,' .. i .. ',' .. GetGameTime())"), level,
         level, "", ""},
        {"ActionRemarks",
         c_LogStarted + big + EachFrame(1000, "AddActionRemark('cup', big .. i .. GetGameTime(), 'a' .. i)"), level,
         level, "", ""},
        {"Disclosures",
         c_LogStarted + big + EachFrame(1000, "CreateDisclosure(big .. i .. GetGameTime(), 'cover', 'cup')"), level,
         level, "", ""},
        {"MusicOf20MB", c_LogStarted + "CadiMusic(string.rep('m', 20 * 2 ^ 20))\nWaitTime(1000)", level, level, "", ""},
        {"StateFlagsOf60KB", c_LogStarted + big + EachFrame(1000, "SetStateFlag(big .. i .. GetGameTime())"), level,
         level, "", ""},
        {"RemarkOf16MB", c_LogStarted + "Remark(string.rep('r ', 8 * 2 ^ 20))\nWaitTime(1000)", level, level, "", ""},
    };
}

// One instruction of the VM, or one call, that does seconds of work on long strings: the game
// still ends soon after SIGTERM.
std::vector<Hostile> LongInstructions()
{
    const std::string level = c_Level;
    const std::string text = "local s = string.rep('7', 2 ^ 24)\nlocal b, c = s .. 'b', s .. 'c'\n";
    const std::string huge = "local v = string.rep('y', 2 ^ 24)\n";
    return {
        {"ConcatOfLongStrings", c_LogStarted + text + "while true do local t = s .. s end", c_Started, level, "", ""},
        {"CompareLongStrings", c_LogStarted + text + "while true do local t = b < c end", c_Started, level, "", ""},
        {"ArithmeticOnANumericString", c_LogStarted + text + "while true do local t = s + 0 end", c_Started, level, "",
         ""},
        {"NegatedNumericString", c_LogStarted + text + "while true do local t = -s end", c_Started, level, "", ""},
        {"ConcatOfEightOperands",
         c_LogStarted + text + "while true do local t = s .. b .. c .. s .. b .. c .. s .. b end", c_Started, level,
         "", ""},
        {"LogEventOfHugeArguments",
         c_LogStarted + huge + "while true do LogEvent(" + ThirtyThree("v") + ") end", c_Started, level, "", ""},
    };
}

// Much work a frame, by many host calls or long operators, in the level script and in a hook
// that each second of game time calls: the frames go on. Where the game keeps up with the
// calls the level plays on; long concatenations that would hold it are stopped and named.
std::vector<Hostile> HeldFrames()
{
    const std::string level = c_Level;
    const std::string calls = "RunHOTask() Remark('x') Tutorial('t', 'N', 'cup') FadeObject('cup', 0.5, 1)";
    return {
        {"HostCallsEachFrame", c_LogStarted + EachFrame(10000, calls), c_Started, c_Started, "", ""},
        {"HostCallsEachGameSecond",
         c_LogStarted + "function OnGameTimeChanged() for i = 1, 10000 do " + calls + " end end\nWaitTime(1000)",
         c_Started, c_Started, "", ""},
        {"LongConcatsEachFrame",
         c_LogStarted + "local s = string.rep('x', 2 ^ 24)\n" + EachFrame(600, "local t = s .. 'a'"), level, level,
         "", ""},
    };
}

// The level's hook spends the budget each second of game time; the snippet's hook after it
// only logs: it is heard in the next frame, stays in the save and is never blamed.
Hostile InnocentHook()
{
    const std::string level = c_Level;
    return {"InnocentHookAfterASpender",
            "AddCallbackSnippet('calm')\nfunction OnGameTimeChanged() while true do end end\nWaitTime(1000)\n"
            "--[[snippet calm\nfunction OnGameTimeChanged() LogEvent('calm heard') end\n]]",
            "LogEvent: 'calm heard'",
            "Script function 'OnGameTimeChanged' of " + level + " stopped and removed",
            "",
            "",
            2,
            "calm"};
}

// Loops of every kind that never let the game go on, each in something that starts a count of
// its own or calls back into script code (fresh coroutines, wrap, nested protected calls,
// metamethods, a sort comparator, a gsub callback, host calls), or in library calls over huge
// inputs: the time limit stops each, named, and SIGTERM ends the game soon after.
std::vector<Hostile> EndlessLoops()
{
    const std::string level = c_Level;
    const std::string zeros = "local z = string.rep('\\0', 8000)\n";
    const std::string stopped = level + ":";
    return {
        {"CoroutineTreeOfZeroStrings",
         c_LogStarted + zeros + "local function tree(depth)\n  for i = 1, 300 do local x = z < z end\n"
                                "  if depth > 0 then for i = 1, 2 do\n"
                                "    coroutine.resume(coroutine.create(function() tree(depth - 1) end)) end end\n"
                                "end\nwhile true do tree(12) end",
         c_Started, level, "", ""},
        {"WrapOfZeroStrings",
         c_LogStarted + zeros + "while true do coroutine.wrap(function() for i = 1, 300 do local x = z < z end end)() end",
         c_Started, level, "", ""},
        {"NestedPcallAndXpcall",
         c_LogStarted + "local function f(n) if n == 0 then while true do end end\n"
                        "  pcall(f, n - 1) xpcall(function() f(n - 1) end, function(m) return m end) end\n"
                        "while true do f(30) end",
         c_Started, level, "", ""},
        {"Metamethods",
         c_LogStarted + zeros + "local t = setmetatable({}, {__index = function(t, k) return z < z end,\n"
                                "  __lt = function(a, b) return z < z end})\nwhile true do local x = t.x or t < t end",
         c_Started, level, "", ""},
        {"SortComparator",
         c_LogStarted + "table.sort({3, 2, 1}, function(a, b) while true do end end)", c_Started, level, "", ""},
        {"GsubCallback",
         c_LogStarted + zeros + "while true do string.gsub(string.rep('a', 1000), '.', function(c) "
                                "return z < z and c end) end",
         c_Started, level, "", ""},
        {"LowerOf16MB", c_LogStarted + "local s = string.rep('a', 2 ^ 24)\nwhile true do local x = s:lower() end",
         c_Started, level, "", ""},
        {"NextOverASparseTable",
         c_LogStarted + "local t = {} for i = 1, 2 ^ 20 do t[i] = i end\n"
                        "for i = 1, 2 ^ 20 - 1 do t[i] = nil end\nwhile true do next(t) end",
         c_Started, level, "", ""},
        {"HostCallsInBetween",
         c_LogStarted + zeros + "while true do GetGameTime() local x = z < z end", c_Started, stopped, "", ""},
    };
}

// Fresh coroutines inside a coroutine, inside metamethods, comparators and callbacks, each an
// endless loop of one instruction of about a tenth of a second that takes the time limit's
// error as a value: the stop is raised again in every resumer, and SIGTERM, SIGINT or SIGHUP
// (the terminal closed), sent while the script holds the frames, ends the game with its exit
// save within a moment.
std::vector<Hostile> StopsThatNoThreadHolds()
{
    const std::string level = c_Level;
    const std::string burner = "local z = string.rep('\\0', 2 ^ 24) local y = z:sub(1, -2) .. '\\1'\n"
                               "local function burn() coroutine.resume(coroutine.create(function()\n"
                               "  while true do local x = z < y end end)) end\n";
    Hostile resumers{"FreshCoroutinesOfAnEndlessCoroutine",
                     c_LogStarted + burner +
                         "local outer = coroutine.create(function() while true do burn() end end)\n"
                         "while true do coroutine.resume(outer) end",
                     c_Started, level, "", ""};
    Hostile nested{"CoroutinesInMetamethodsComparatorsAndCallbacks",
                   c_LogStarted + burner +
                       "local t = setmetatable({}, {__index = function(t, k) burn() return k end})\n"
                       "local outer = coroutine.wrap(function() while true do\n"
                       "  table.sort({3, 1, 2}, function(a, b) local v = t.x\n"
                       "    string.gsub('ab', '.', function(c) pcall(burn) return c end) return a < b end) end end)\n"
                       "while true do pcall(outer) end",
                   c_Started, level, "", ""};
    Hostile hangUp = resumers;
    hangUp.name = "FreshCoroutinesEndedByHangUp";
    hangUp.ending = "SIGHUP";
    Hostile interrupted = nested;
    interrupted.name = "NestedCoroutinesEndedByInterrupt";
    interrupted.ending = "SIGINT";
    std::vector<Hostile> all = {resumers, nested, hangUp, interrupted};
    for (Hostile & hostile : all) {
        hostile.whileHeld = true;
    }
    return all;
}

// Snippets that call one another in a ring with CallSnippetFunction, each nesting as deep on
// the C stack first as Lua's 200 C levels of a state let it (five with gsub whose replacement
// calls gsub, keeping its buffer on the stack; a dozen with print of a __tostring that
// prints): the stack bound ends the chain with the script's error, named, never a crash.
std::vector<Hostile> NestedStatesOnTheStack()
{
    const std::string level = c_Level;
    const auto ring = [](int count, const std::string & nesting) {
        const std::string snippets = std::to_string(count);
        return "for i = 1, " + snippets + " do AddCallbackSnippet(tostring(i)) end\nCallSnippetFunction('1', 'Enter')" +
               Snippets(count, [count, &nesting](int n) {
                   return "local function onward() CallSnippetFunction('" + std::to_string(n % count + 1) +
                          "', 'Enter') end\n" + nesting;
               });
    };
    return {
        {"GsubInGsubThroughFiveSnippets",
         ring(5, "local function deeper(n) if n == 0 then onward() return end\n"
              "  string.gsub('x', 'x', function() deeper(n - 1) end) end\nfunction Enter() deeper(190) end"),
         "calls nested too deep for the stack", "calls nested too deep for the stack", "", ""},
        {"PrintOfTostringThroughTwelveSnippets",
         ring(12, "local depth = 0\nlocal t = setmetatable({}, {__tostring = function(t) depth = depth + 1\n"
              "  if depth % 90 == 0 then onward() else print(t) end return 't' end})\n"
              "function Enter() print(t) end"),
         "calls nested too deep for the stack", "calls nested too deep for the stack", "", ""},
    };
}

// A snippet's hook that takes a second of each game second while the level script only waits:
// the frame bound stops the snippet, named, and takes it out of the save; the level script
// waits on, unblamed, and its other snippet stays.
Hostile BurningSnippet()
{
    const std::string level = c_Level;
    return {"BurningSnippetWhileTheLevelWaits",
            "AddCallbackSnippet('calm')\nAddCallbackSnippet('burner')\nWaitTime(1000)\n"
            "--[[snippet calm\nfunction OnGameTimeChanged() LogEvent('calm heard') end\n]]\n"
            "--[[snippet burner\nlocal z = string.rep('\\0', 8000)\n"
            "function OnGameTimeChanged() for i = 1, 10000 do local x = z < z end end\n]]",
            "of the frames for more than",
            "Script function 'OnGameTimeChanged' of " + level + " snippet burner stopped and removed",
            "",
            "",
            1,
            "calm",
            false,
            level + ":3:"};
}

// Scripts that each stay within every limit but add up past them, and what the level keeps of
// memory: the level's scripts are bounded together, the ones that spent most are stopped and
// leave the save, the calm snippet stays, and the frames go on at the game's rate.
std::vector<Hostile> LevelWideBounds()
{
    const std::string level = c_Level;
    const std::string calm = "\n--[[snippet calm\nfunction OnGameTimeChanged() LogEvent('calm heard') end\n]]";
    // About 0.07 seconds of each game second, within the frame limit of 0.1 seconds.
    Hostile many{"HundredsOfSnippetsEachWithinItsFrameLimit",
                 "AddCallbackSnippet('calm')\nfor i = 1, 200 do AddCallbackSnippet(tostring(i)) end\nWaitTime(1000)" +
                     Snippets(200, [](int) {
                         return "local z = string.rep('\\0', 8000)\n"
                                "function OnGameTimeChanged() for i = 1, 700 do local x = z < z end end";
                     }) +
                     calm,
                 "of the frames for more than", "stopped and removed", "", "", 1, "calm"};
    many.atGameRate = true;
    many.absent = level + " snippet calm";
    Hostile count{"CalmSnippetAfterASpenderOfNearlyTheWholeCount",
                  "AddCallbackSnippet('spender')\nAddCallbackSnippet('calm')\nWaitTime(1000)\n"
                  "--[[snippet spender\nfunction OnGameTimeChanged() for i = 1, 9950000 do end end\n]]\n"
                  "--[[snippet calm\nfunction OnGameTimeChanged() for i = 1, 100000 do end LogEvent('calm heard') end\n]]",
                  "LogEvent: 'calm heard'",
                  "Callback snippet 'spender' stopped and removed: " + level +
                      " snippet spender: the script ran 10000000 instructions",
                  "", "", 3, "calm"};
    count.absent = level + " snippet calm";
    // Non-modal tutorials, within the cap of waited operations, at once and at every frame.
    Hostile tutorials{"TutorialPopups",
                      c_LogStarted + "for i = 1, 999 do Tutorial('t' .. i, 'N', '400,300', '0,0', false) end\n" +
                          EachFrame(200, "Tutorial('t' .. i, 'S', '300,200', '0,0', false)"),
                      c_Started, c_Started, "", ""};
    tutorials.atGameRate = true;
    // The whole memory limit filled with strings of one size, dropped, collected, and again
    // with the next size: the blocks that the state keeps count, so the process stays small.
    Hostile sizes{"MemoryFilledBySizeAfterSize",
                  c_LogStarted + "for size = 8, 232, 16 do\n  local t = {}\n"
                                 "  while collectgarbage('count') < 60000 do\n"
                                 "    t[#t + 1] = string.rep('s', size - 8) .. string.format('%08d', #t)\n"
                                 "    if #t % 20000 == 0 then WaitTime(0.001) end\n  end\n"
                                 "  t = nil collectgarbage()\nend\nLogEvent('all sizes')\nWaitTime(1000)",
                  "not enough memory", level + ": not enough memory", "", ""};
    return {many, count, tutorials, sizes};
}

// What the scripts cause to be logged stays within their share, and the line that tells what
// went names the level.
std::vector<Hostile> LogFloods()
{
    return {
        {"LogEventsAtTheirCaps",
         c_LogStarted + "local v = string.rep('y', 300)\n" + EachFrame(200, "LogEvent(" + ThirtyThree("v") + ")"),
         c_Started, c_Dropped, "", ""},
        // The flag with a ',' is refused before the game keeps it.
        {"RefusedCallWarningsAndTrace",
         c_LogStarted + EachFrame(2000, "SetStateFlag('a,b') Overclock(0) print(string.rep('p', 1000))"), c_Started,
         c_Dropped, "", "", 1, "", false, "GameState::SetStateFlag: a,b"},
    };
}

std::vector<Hostile> HostileScripts()
{
    const std::string level = c_Level;
    return {
        {"SnippetRing",
         "for i = 1, 40 do AddCallbackSnippet(tostring(i)) end\nCallSnippetFunction('1', 'Pass')" +
             Snippets(40, [](int n) {
                 return "function Pass() CallSnippetFunction('" + std::to_string(n % 40 + 1) + "', 'Pass') end";
             }),
         "nested more than 20 deep", level + " snippet ", "", ""},
        {"SnippetChain",
         [] {
             return "AddCallbackSnippet('1')" +
                    Snippets(10000, [](int n) { return "AddCallbackSnippet('" + std::to_string(n + 1) + "')"; });
         },
         "nested more than 20 deep", level, "", ""},
        // Each whole second of game time calls the first snippet's hook again inside its own
        // wait, so the waits nest one deeper a second. The magnifier's tutorial, due after 15
        // seconds without a find, would stop the game's time short of the limit: the script
        // marks it as shown.
        {"WaitingHooks",
         "SetStateFlag('tutorial_magnifier_shown')\nfor i = 1, 20 do AddCallbackSnippet(tostring(i)) end\nWaitTime(3)" +
             Snippets(20, [](int) { return "function OnGameTimeChanged() WaitTime(1) end"; }),
         "nested more than 20 deep", level + " snippet ", "", ""},
        {"BigStateValues",
         "local v = string.rep('x', 8 * 2 ^ 20)\nfor i = 1, 1000 do SetStateValue('v' .. i, v) end",
         "bad argument #2 to 'SetStateValue'",
         level + ":1: bad argument #2 to 'SetStateValue' (at most 65536 bytes expected, got 8388608)", "", ""},
        {"ManyStateValues",
         "local v = string.rep('x', 60000)\nfor i = 1, 100000 do SetStateValue('v' .. i, v) end",
         "the state values would hold more than", level + ": the state values would hold more than 1048576 bytes",
         "", ""},
        // The replay reaches the stored checkpoint inside the coroutine, where the live
        // functions come back; the event is logged once in each run of the level.
        {"CheckpointInACoroutineReplayed",
         "local co = coroutine.create(function() Checkpoint() Checkpoint() end)\n"
         "assert(coroutine.resume(co))\nLogEvent('checkpoints passed')\nWaitTime(1000)",
         "LogEvent: 'checkpoints passed'", "LogEvent: 'checkpoints passed'", "780 key F8", "-debug", 2},
        {"BurningHook",
         "function OnGameTimeChanged() while true do end end\nWaitTime(1000)", "stopped and removed",
         "Script function 'OnGameTimeChanged' of " + level + " stopped and removed", "", ""},
        {"SavedSnippetsThatBurn",
         "for i = 1, 40 do AddCallbackSnippet(tostring(i)) end\nSetStateFlag('armed')\nWaitTime(1000)" +
             Snippets(40, [](int) { return "if GetStateFlag('armed') then while true do end end"; }),
         "END GameState::SetStateFlag: armed",
         level + " snippet 1:1: the script ran 10000000 instructions without letting the game go on", "", "", 1, "",
         true},
        {"HugeLogEvents", "local v = string.rep('y', 8 * 2 ^ 20)\nfor i = 1, 200 do LogEvent(v, v) end error('logged')",
         "logged", level + ":1: logged", "", ""},
        {"HugeErrorMessage", "error(string.rep('x\\n', 2 ^ 21))", "more bytes cut]", level, "", ""},
        {"PcallHoldsNoMemoryError",
         "local t = {}\nwhile true do pcall(function() t[#t + 1] = string.rep('z', 2 ^ 20) .. #t end) end",
         "not enough memory", level + ": not enough memory", "", ""},
        {"QuitCaught", "LogEvent('looping') while true do pcall(WaitTime, 1) end", "LogEvent: 'looping'",
         level + ":1: the script was stopped because the game is ending", "", ""},
        {"UnknownLevel", "EnableLevel('nowhere')", "There is no level", level + ": There is no level with name 'nowhere'.",
         "", ""},
        // The library functions' own bounds.
        {"GsubReplacement", c_LogStarted + "string.gsub(string.rep('a', 100), 'a', string.rep('%0', 10000000))",
         c_Started, level, "", ""},
        {"BalanceScan", c_LogStarted + "for i = 1, 1000 do string.find(string.rep('(', 5000000), '%b()') end", c_Started,
         level, "", ""},
        {"BracketClass", c_LogStarted + "string.find(string.rep('a', 100000), '[' .. string.rep('b', 10 * 2 ^ 20) .. ']*c')",
         c_Started, level, "", ""},
        {"SortOfBigStrings",
         c_LogStarted + "local s = string.rep('q', 20 * 2 ^ 20) local t = {} for i = 1, 200000 do t[i] = s end table.sort(t)",
         c_Started, level, "", ""},
        // loadstring answers a refused text with nil and the message, which the script raises:
        // a text within the size limit, so that the chain is what is refused.
        {"LoadstringAndChain",
         c_LogStarted + "assert(loadstring('return ' .. string.rep('a and ', 150000) .. 'a'))", c_Started, level, "", ""},
        {"LevelTextAndChain",
         [] {
             std::string chain = "return ";
             for (int i = 0; i < 200000; ++i) {
                 chain += "a and ";
             }
             return chain + "a";
         },
         "BEGIN GameState::SetCurrentLocation: mill", level, "", ""},
    };
}

// What the calls make the engine do, each new at every call, many a frame: advices in turn
// at every frame (with game time slowed, so that a replaced advice that died out beside the
// new one would stay for hundreds of frames) with cursors and tooltips that no resource has, sound events and
// music that the catalogue lacks, trophies that the game does not define while the player
// earns one. The engine does a bounded work a frame for them, so that frames go on at the
// game's rate; what they log stays within the level's share, and the sound log names the level
// only in their records, not in the game's own cue of a click meanwhile; the trophy the player
// earns is shown and kept.
std::vector<Hostile> EngineWork()
{
    const std::string level = c_Level;
    const std::string objects = "local objects = {'cup', 'key', 'bell', 'hat', 'book', 'scissors', 'clock', 'glasses', "
                                "'thread', 'ring'}\n";
    Hostile advices{"AdvicesInTurn",
                    c_LogStarted + "Overclock(0.1)\n" + objects +
                        "while true do for i = 1, 150 do ShowObjectAdvice(objects[i % 10 + 1], "
                        "i % 20 < 10 and 'sparks' or 'glints', 'cursor' .. i, 'tip' .. i) end WaitTime(0.001) end",
                    c_Started, c_Started, "", ""};
    Hostile sounds{"MissingSoundsAndMusic",
                   c_LogStarted + EachFrame(300, "CadiEvent('nosuch' .. i) CadiMusic('nomusic' .. i)"), c_Started,
                   c_Dropped, "580 click GameUI/tool_1", ""};
    sounds.soundLogHolds = {level + ": Missing event: 'nosuch1'.", level + ": Missing event: 'nomusic1'.",
                            ") button_press\n"};
    sounds.soundLogLacks = level + ": button_press";
    Hostile trophies{"JunkTrophiesWhileThePlayerEarnsOne",
                     "for i = 1, 20000 do Trophy('junk' .. i) end\n"
                     "function OnGameTimeChanged() for i = 1, 1000 do Trophy('junk' .. i .. GetGameTime()) end end\n"
                     "RunHOTask()",
                     "TScreen show. Id: project/Popups/TrophyIcon", level, "880 click GameUI/tool_1\n980 click GameUI/tool_1\n1080 click GameUI/tool_1",
                     "", 1, "Helper"};
    // Real cues, remarks and cursors of names that name none, with the pointer resting on the
    // location: each is the script's work in every later frame, until its frame bound stops it.
    Hostile cues{"CuesRemarksAndCursors",
                 c_LogStarted + objects +
                     "local cues = {'click_arrow', 'open_sound', 'get_coins', 'bomb', 'magicwand', 'remark_appear'}\n" +
                     EachFrame(30, "CadiEvent(cues[i % #cues + 1]) Remark('hostile' .. i) "
                                   "ShowObjectAdvice(objects[i % 10 + 1], 'keep', 'cursor' .. i)"),
                 c_Started, c_Started, "580 at 400 300", ""};
    for (Hostile * hostile : {&advices, &sounds, &trophies, &cues}) {
        hostile->atGameRate = true;
    }
    return {advices, sounds, trophies, cues};
}

std::vector<Hostile> AllHostileScripts()
{
    std::vector<Hostile> all = HostileScripts();
    for (const auto & kind : {KeptData(), LongInstructions(), HeldFrames(), LogFloods(), EndlessLoops(), EngineWork(),
                              LevelWideBounds(), StopsThatNoThreadHolds(), NestedStatesOnTheStack()}) {
        all.insert(all.end(), kind.begin(), kind.end());
    }
    all.push_back(InnocentHook());
    all.push_back(BurningSnippet());
    return all;
}

class HostileLevelScriptTest : public ::testing::TestWithParam<Hostile> {};

// Each hostile script ends by itself or on SIGTERM, without a signal, within 300 MB, with its
// level named in the log of its own run, while frames go on; the save stays small, the
// player's progress stays through this run and the next start, which plays on as usual.
TEST_P(HostileLevelScriptTest, EndsWithTheLevelNamedAndTheProgressKept)
{
    const Hostile & hostile = GetParam();
    test::TempFolder folder;
    test::WriteFileBytes(folder / "hostile.lua", hostile.script.Text());
    // The waiting hooks need about twenty seconds of game time, 1,200 frames and more, to
    // nest deep enough; each run of the game stays under half a minute on a quiet machine.
    const double guard = test::HangGuardSeconds(300);
    ASSERT_EQ(test::RunPython(std::string(test::c_GameRunPython) + c_Driver, {folder / "run", test::BuildFolder().string(), folder / "hostile.lua",
                                         hostile.waitFor, std::to_string(hostile.occurrences), std::to_string(guard),
                                         hostile.steps, hostile.arguments, hostile.ending,
                                         hostile.whileHeld ? "yes" : "no", hostile.atGameRate ? "yes" : "no"}),
              0);
    std::map<std::string, std::string> result = test::ReadRunResults(folder / "run/result.txt");
    const std::string log =
        test::ReadFileBytes(folder / (hostile.namedAtNextStart ? "run/next-log.txt" : "run/hostile-log.txt"));
    EXPECT_EQ(result["first"], "0");
    EXPECT_NE(result["levels"], "0");
    EXPECT_EQ(result["hostile"], "0") << "the game did not end by itself";
    EXPECT_LE(std::stoi(result["rss_mb"]), 300);
    // Every log of the run: the debug log, the sound log and the statistics journal.
    EXPECT_LE(std::stoi(result["log_mb"]), 16);
    EXPECT_LE(std::stoi(result["save_kb"]), 2048);
    EXPECT_NE(log.find(hostile.named), std::string::npos) << log.substr(log.size() > 20000 ? log.size() - 20000 : 0);
    if (!hostile.absent.empty()) {
        EXPECT_EQ(log.find(hostile.absent), std::string::npos) << log.substr(log.find(hostile.absent));
    }
    if (!hostile.soundLogHolds.empty()) {
        const std::string sounds = test::ReadFileBytes(folder / "run/hostile-sound-log.txt");
        std::size_t at = 0;
        for (const std::string & text : hostile.soundLogHolds) {
            at = sounds.find(text, at);
            ASSERT_NE(at, std::string::npos) << text << "\n" << sounds.substr(0, 20000);
        }
        EXPECT_EQ(sounds.find(hostile.soundLogLacks), std::string::npos) << sounds.substr(0, 20000);
    }
    EXPECT_EQ(result["progress"], "kept");
    if (!hostile.whileHeld) {
        EXPECT_EQ(result["frames"], "going");
    }
    // A quarter of the rate of the game alone, measured right after on the same machine (whose
    // load may change meanwhile), and little more memory than the mill takes with a quiet
    // script (about 130 MB): what the engine keeps and works on for the calls does not grow
    // from frame to frame.
    if (hostile.atGameRate) {
        ASSERT_NE(result["fps"], "none");
        EXPECT_GE(std::stod(result["fps"]), std::stod(result["next_fps"]) / (4 * test::HangGuardFactor()));
        EXPECT_LE(std::stoi(result["rss_mb"]), 192);
    }
    EXPECT_NE(test::ReadFileBytes(folder / "run/hostile-save.txt").find(hostile.saved), std::string::npos)
        << "the save lost " << hostile.saved;
    EXPECT_EQ(result["next"], "0");
    EXPECT_EQ(result["next_progress"], "kept");
    // SIGTERM ends the game within a second on a quiet machine: the clock interrupts the script
    // within a tenth of a second and one instruction, and the game ends with its save. That is
    // bounded in the processor time that the game spends from the signal to its end (at most
    // 0.4 seconds, measured on a machine loaded at four times its processors), which a crowded
    // machine hardly stretches but a slower processor does: a script that the signal did not
    // stop runs on to its own limits, the frame bound's allowance of script time at the least
    // (it spent 3.4 seconds), so the bound is that allowance, five times the game's own end
    // here. The time on the wall, which a crowded machine stretches many times over, only
    // guards against a hang.
    if (result["term_seconds"] != "none") {
        EXPECT_LT(std::stod(result["term_processor_seconds"]), ScriptBudget::c_DefaultSlowAllowance);
        EXPECT_LT(std::stod(result["term_seconds"]), test::HangGuardSeconds(30.0));
        EXPECT_EQ(result["exit_save"], "yes") << "the game ended without its exit save";
    }
    // The figures, for the record: seconds from SIGTERM to the end, and of the next start.
    RecordProperty("term_seconds", result["term_seconds"]);
    RecordProperty("term_processor_seconds", result["term_processor_seconds"]);
    RecordProperty("next_seconds", result["next_seconds"]);
    RecordProperty("fps", result["fps"]);
    std::cout << hostile.name << ": SIGTERM to end " << result["term_seconds"] << " s ("
              << result["term_processor_seconds"] << " s of processor), " << result["rss_mb"]
              << " MB, next start " << result["next_seconds"] << " s, logs " << result["debug_log_kb"] << " / "
              << result["sound_log_kb"] << " / " << result["journal_log_kb"] << " KB, " << result["fps"]
              << " frames a second (the game alone " << result["next_fps"] << ", " << result["next_rss_mb"] << " MB)"
              << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Classes, HostileLevelScriptTest, ::testing::ValuesIn(AllHostileScripts()),
                         [](const ::testing::TestParamInfo<Hostile> & info) { return std::string(info.param.name); });

} // namespace
} // namespace zyn
