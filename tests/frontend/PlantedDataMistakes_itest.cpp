// The real game program on a copy of the demonstration data with one mistake of a game maker
// planted in it, played from the main menu into the mill's level, where the player finds the
// first object: the log names the mistake with its file and line, the game does not crash,
// and it is still played through, the first popup (whose transition the screen animations
// drive) included.
#include "support/BuildFolder.h"
#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace zyn {
namespace {

// Copies the game and its data into argv[1], replaces in the data file argv[3] the first text
// that the regular expression argv[4] matches by argv[5], and plays the way into the mill and
// its first find. A run still going after argv[6] seconds is killed. Writes "key value" lines
// to result.txt (the game's exit status, whether each shot was taken) and the run's log to
// log.txt.
const char c_PlantingDriver[] = R"PY(
import json, os, re, shutil, subprocess, sys
folder, build, planted_file, pattern, replacement, guard = sys.argv[1:7]
copy = os.path.join(folder, 'copy')
shutil.copytree(os.path.join(build, 'brimdata'), os.path.join(copy, 'brimdata'))
os.makedirs(os.path.join(copy, 'frontend'))
for name in ('brimlock', 'ResourceLoader.xml', 'libvelmometrics.so'):
    shutil.copy2(os.path.join(build, 'frontend', name), os.path.join(copy, 'frontend', name))
path = os.path.join(copy, 'brimdata/GameData', planted_file)
text = open(path, encoding='utf-8').read()
planted, count = re.subn(pattern, replacement, text, count=1, flags=re.S)
if count != 1:
    sys.exit('nothing to plant in %s' % planted_file)
open(path, 'w', encoding='utf-8').write(planted)
screens = json.load(open(os.path.join(copy, 'brimdata/positions.json')))['screens']
def at(screen, name):
    r = screens[screen][name]
    return '%d %d' % (r[0] + r[2] // 2, r[1] + r[3] // 2)
steps = ['200 click ' + at('MainMenu', 'Play')]
steps += ['%d key Backspace' % frame for frame in range(262, 270)]
steps += ['270 text Tester', '285 click ' + at('NewPlayer', 'OK'), '390 click ' + at('TutorialQuestion', 'No'),
          '490 click ' + at('ChooseBox', 'box_mill'), '600 click ' + at('ChooseLevel', 'mill'), '800 shot level',
          '805 click ' + at('location_mill', 'cup'), '900 shot found']
script = os.path.join(folder, 'steps.txt')
open(script, 'w').write('\n'.join(steps) + '\n')
data = os.path.join(folder, 'data')
environment = dict(os.environ, XDG_DATA_HOME=data, XDG_STATE_HOME=os.path.join(folder, 'state'),
                   XDG_RUNTIME_DIR=folder, SDL_VIDEODRIVER='offscreen', VELMO_FRAME_TIME='0.0166667',
                   VELMO_SEED='1', ALSOFT_DRIVERS='null', VELMO_INPUT_SCRIPT=script,
                   VELMO_FRAMES_DIR=os.path.join(folder, 'frames'))
os.chmod(folder, 0o700)
try:
    status = subprocess.run([os.path.join(copy, 'frontend/brimlock')], env=environment, cwd=folder,
                            timeout=float(guard), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
except subprocess.TimeoutExpired:
    status = 'timeout'
log = os.path.join(data, 'Velmocore/Brimlock/ProgramLog/Current/zyn1-debug.log')
shutil.copy(log, os.path.join(folder, 'log.txt'))
shots = os.path.join(folder, 'frames')
with open(os.path.join(folder, 'result.txt'), 'w') as result:
    result.write('status %s\n' % status)
    for shot in ('level', 'found'):
        taken = os.path.exists(os.path.join(shots, shot + '.txt'))
        result.write('%s %s\n' % (shot, open(os.path.join(shots, shot + '.txt')).read().count('\n') if taken else -1))
)PY";

struct Planted {
    const char * name;
    // The data file, and what is replaced in it: a regular expression and its replacement.
    const char * file;
    const char * pattern;
    const char * replacement;
    // Texts of the log line that names the mistake.
    const char * named;
    const char * fault;
    // Whether the window keeps the size that the clicks of positions.json are for: a mistake
    // of the window's or the world's size leaves the game playable at the default size.
    bool clicksLand = true;
};

std::ostream & operator<<(std::ostream & out, const Planted & planted)
{
    return out << planted.name;
}

class PlantedDataMistakeTest : public ::testing::TestWithParam<Planted> {
};

TEST_P(PlantedDataMistakeTest, IsNamedWithItsLineAndTheGamePlaysOn)
{
    const Planted & planted = GetParam();
    test::TempFolder folder;
    const std::vector<std::string> arguments = {folder / "run", test::BuildFolder().string(), planted.file,
                                                planted.pattern, planted.replacement,
                                                std::to_string(test::HangGuardSeconds(600))};
    ASSERT_EQ(test::RunPython(c_PlantingDriver, arguments), 0);
    std::map<std::string, std::string> result;
    std::istringstream lines(test::ReadFileBytes(folder / "run/result.txt"));
    for (std::string key, value; lines >> key >> value;) {
        result[key] = value;
    }
    const std::string log = test::ReadFileBytes(folder / "run/log.txt");
    EXPECT_EQ(result["status"], "0") << "the game ended by a signal or a failure";
    ASSERT_GT(std::stoi(result["found"]), 0) << "the game did not play on to the last step";
    if (planted.clicksLand) {
        EXPECT_NE(test::ReadFileBytes(folder / "run/frames/found.txt").find("1 / 10"), std::string::npos)
            << "the first object of the mill's list was not found";
    }
    const std::size_t fault = log.find(planted.fault);
    ASSERT_NE(fault, std::string::npos) << log.substr(0, 20000);
    const std::size_t start = log.rfind('\n', fault) + 1;
    const std::string line = log.substr(start, log.find('\n', fault) - start);
    EXPECT_NE(line.find(planted.named), std::string::npos) << line;
}

// The crashes of key frames that did not read, and mistakes that cost a box or the window.
const Planted c_Planted[] = {
    {"FrameTimeOfAWord", "xml/animations.xml", "<FrameTime>[^<]*</FrameTime>", "<FrameTime>abc</FrameTime>",
     "xml/animations.xml, line ", "a KeyFrame of TimelineSpeed does not read and is left out"},
    {"KeyFrameOfAMisspeltKind", "xml/animations.xml", "<Type>scale</Type>", "<Type>scael</Type>",
     "xml/animations.xml, line ", "does not read and is left out: Invalid key frame type: scael."},
    {"FirstLevelListedTwiceInItsBox", "xml/locations.xml", "(<Location>\\s*<Name>mill</Name>.*?</Location>)",
     "\\1\\1", "xml/locations.xml, line ", "the Location mill is listed already (xml/locations.xml, line 7)"},
    {"FixedModeWithTheLetterO", "xml/framework.xml", "<FixedModes>800x600</FixedModes>",
     "<FixedModes>800x6OO</FixedModes>", "xml/framework.xml, line 11: FixedModes holds '800x6OO'",
     "none smaller than 320x240; it is not read.", false},
    {"WorldOfWidthZero", "xml/framework.xml", "<Width>800</Width>", "<Width>0</Width>",
     "xml/framework.xml, line 19: Width holds '0'", "which is not a number from 1 to 100000; it is not read.", false},
};

INSTANTIATE_TEST_SUITE_P(DemonstrationData, PlantedDataMistakeTest, ::testing::ValuesIn(c_Planted),
                         [](const ::testing::TestParamInfo<Planted> & info) { return std::string(info.param.name); });

} // namespace
} // namespace zyn
