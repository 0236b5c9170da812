// The real game program on a copy of the demonstration data with one mistake of a game maker
// planted in it, played from the main menu into the mill's level, where the player finds the
// first object: the log names the mistake with its file and line, the game does not crash,
// and it is still played through, the first popup (whose transition the screen animations
// drive) included. A mistake that the game cannot play past ends it with an error that names
// the file and the item.
#include "support/BuildFolder.h"
#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace zyn {
namespace {

// Copies the game and its data into argv[1], replaces in the data file argv[3] (taken out of
// its package and written loose, which wins over the package, where the build packed it) the
// first text that the regular expression argv[4] matches by argv[5] (an empty expression: writes argv[5]
// as a new data file argv[3], its escapes such as \x00 read as Python reads them, so that a
// binary header can be given), writes argv[8] as a new data file argv[7] where argv[7] is not
// empty, replaces in argv[11] what argv[12] matches by argv[13] where argv[11] is not empty, and
// plays the way into the mill and its first find, the object argv[10] of the mill, taking a shot
// of the boxes before it chooses one. With argv[9] "players" the way passes the players' list
// first: from the boxes back to the main menu, the list opened (a shot of it), its first line
// chosen and the list closed with OK. A run still going after argv[6] seconds is killed. Writes
// "key value" lines to result.txt (the game's exit status, whether each shot was taken) and the
// run's log to log.txt.
const char c_PlantingDriver[] = R"PY(
import codecs, json, os, re, shutil, subprocess, sys
folder, build, planted_file, pattern, replacement, guard, added_file, added_text = sys.argv[1:9]
route, found, also_file, also_pattern, also_replacement = sys.argv[9:14]
copy = os.path.join(folder, 'copy')
shutil.copytree(os.path.join(build, 'brimdata'), os.path.join(copy, 'brimdata'))
os.makedirs(os.path.join(copy, 'frontend'))
for name in ('brimlock', 'ResourceLoader.xml', 'libvelmometrics.so'):
    shutil.copy2(os.path.join(build, 'frontend', name), os.path.join(copy, 'frontend', name))
def plant(data_file, pattern, replacement):
    path = os.path.join(copy, 'brimdata/GameData', data_file)
    if pattern and not os.path.exists(path):
        segment, packed = data_file.split('/', 1)
        unpacked = os.path.join(folder, 'unpacked')
        subprocess.run([os.path.join(build, 'tools/velmopak/velmopak'), 'unpack',
                        os.path.join(copy, 'brimdata', segment + '.pak'), unpacked], check=True,
                       stdout=subprocess.DEVNULL)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        shutil.copy(os.path.join(unpacked, packed), path)
    if pattern:
        text = open(path, encoding='utf-8').read()
        planted, count = re.subn(pattern, replacement, text, count=1, flags=re.S)
        if count != 1:
            sys.exit('nothing to plant in %s' % data_file)
    else:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        planted = codecs.decode(replacement, 'unicode_escape')
    open(path, 'w', encoding='utf-8').write(planted)
plant(planted_file, pattern, replacement)
if also_file:
    plant(also_file, also_pattern, also_replacement)
if added_file:
    added = os.path.join(copy, 'brimdata/GameData', added_file)
    os.makedirs(os.path.dirname(added), exist_ok=True)
    open(added, 'w', encoding='utf-8').write(added_text)
screens = json.load(open(os.path.join(copy, 'brimdata/positions.json')))['screens']
def at(screen, name):
    r = screens[screen][name]
    return '%d %d' % (r[0] + r[2] // 2, r[1] + r[3] // 2)
steps = ['200 click ' + at('MainMenu', 'Play')]
steps += ['%d key Backspace' % frame for frame in range(262, 270)]
steps += ['270 text Tester', '285 click ' + at('NewPlayer', 'OK'), '390 click ' + at('TutorialQuestion', 'No'),
          '480 shot boxes']
start = 490
if route == 'players':
    steps += ['490 click ' + at('ChooseBox', 'Close'), '620 click ' + at('MainMenu', 'ChangePlayer'),
              '720 shot players', '730 click ' + at('SelectPlayer', 'FirstName'),
              '740 click ' + at('SelectPlayer', 'OK'), '840 shot menu', '850 click ' + at('MainMenu', 'Play')]
    start = 960
steps += ['%d %s' % (start + frame, step) for frame, step in (
          (0, 'click ' + at('ChooseBox', 'box_mill')), (110, 'click ' + at('ChooseLevel', 'mill')),
          (310, 'shot level'), (315, 'click ' + at('location_mill', found)), (410, 'shot found'))]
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
    for shot in ('boxes', 'level', 'found'):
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
    // Whether the first click of the level finds the first of the mill's ten objects: a
    // mistake of the window's or the world's size leaves the game playable at the default
    // size, where the clicks of positions.json land elsewhere; a level with nothing to find
    // counts no find.
    bool clicksLand = true;
    // Whether the game plays on to the last step; else it ends with an error, which the line
    // of the log is, and no crash.
    bool playsOn = true;
    // Where not null, a text that the shot shownIn (the boxes where not said) shows.
    const char * shown = nullptr;
    // A data file added beside the planted one (an effect file that it names), and its text.
    const char * addedFile = "";
    const char * addedText = "";
    // Where not null, a text that only the one line naming the mistake holds in the whole
    // log: no reader says a second thing of the number.
    const char * alone = nullptr;
    // Where not null, a text that no line of the log holds.
    const char * unsaid = nullptr;
    const char * shownIn = "boxes";
    // "players" for a way that passes the players' list; the object of the mill found first.
    const char * route = "play";
    const char * found = "cup";
    // A second data file planted, and what is replaced in it.
    const char * alsoFile = "";
    const char * alsoPattern = "";
    const char * alsoReplacement = "";
    // Where not null, a part of the shot of the find ("310x90+310+400") that shows pictures
    // rather than one plain colour.
    const char * picturesIn = nullptr;
};

// A mistake in the players' list, which the way passes before it plays: the list opens,
// shows the one player, and takes the choice of that player.
Planted OnTheWayThroughThePlayers(Planted planted)
{
    planted.route = "players";
    planted.shownIn = "players";
    planted.shown = "Tester";
    return planted;
}

// A mistake in the picture list, which the mill's first level shows in place of its word list:
// the thumbnails fill the list up to its right half, and the first find is of one of them.
Planted InThePictureList(Planted planted)
{
    planted.alsoFile = "xml/levels.xml";
    planted.alsoPattern = "<TaskType>wordlist<";
    planted.alsoReplacement = "<TaskType>picturelist<";
    planted.found = "scissors";
    planted.picturesIn = "310x90+310+400";
    return planted;
}

// How far the colours of a part of a picture spread: 0 for one plain colour.
double SpreadOfColours(const std::string & picture, const std::string & part)
{
    return std::atof(test::StandardOutput("convert " + test::QuoteForShell(picture) + " -crop " + part +
                                          " +repage -format %[fx:standard_deviation] info:")
                         .c_str());
}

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
                                                std::to_string(test::HangGuardSeconds(600)), planted.addedFile,
                                                planted.addedText, planted.route, planted.found, planted.alsoFile,
                                                planted.alsoPattern, planted.alsoReplacement};
    ASSERT_EQ(test::RunPython(c_PlantingDriver, arguments), 0);
    std::map<std::string, std::string> result;
    std::istringstream lines(test::ReadFileBytes(folder / "run/result.txt"));
    for (std::string key, value; lines >> key >> value;) {
        result[key] = value;
    }
    const std::string log = test::ReadFileBytes(folder / "run/log.txt");
    if (!planted.playsOn) {
        EXPECT_NE(result["status"], "timeout");
        EXPECT_GE(std::stoi(result["status"]), 0) << "the game ended by a signal";
    } else {
        EXPECT_EQ(result["status"], "0") << "the game ended by a signal or a failure";
        ASSERT_GT(std::stoi(result["found"]), 0) << "the game did not play on to the last step";
    }
    if (planted.clicksLand && planted.playsOn) {
        EXPECT_NE(test::ReadFileBytes(folder / "run/frames/found.txt").find("1 / 10"), std::string::npos)
            << "the first object of the mill's list was not found";
    }
    if (planted.shown) {
        const std::string texts = test::ReadFileBytes(folder / (std::string("run/frames/") + planted.shownIn + ".txt"));
        EXPECT_NE(texts.find(planted.shown), std::string::npos) << texts;
    }
    if (planted.picturesIn) {
        EXPECT_GT(SpreadOfColours(folder / "run/frames/found.png", planted.picturesIn), 0.05)
            << "the part " << planted.picturesIn << " of the picture list shows no picture";
    }
    const std::size_t fault = log.find(planted.fault);
    ASSERT_NE(fault, std::string::npos) << log.substr(0, 20000);
    const std::size_t start = log.rfind('\n', fault) + 1;
    const std::string line = log.substr(start, log.find('\n', fault) - start);
    EXPECT_NE(line.find(planted.named), std::string::npos) << line;
    if (planted.alone) {
        std::size_t lines = 0;
        std::istringstream records(log);
        for (std::string record; std::getline(records, record);) {
            lines += record.find(planted.alone) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(lines, 1u) << "more than one line speaks of " << planted.alone;
    }
    if (planted.unsaid) {
        EXPECT_EQ(log.find(planted.unsaid), std::string::npos) << planted.unsaid;
    }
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
    {"BoxNamesAppended", "xml/text_project.xml", "</Texts>",
     "<BoxNames><box_mill><EN>The appended mill</EN></box_mill></BoxNames></Texts>", "xml/text_project.xml, line ",
     "BoxNames of Texts is given already (line ", true, true, "The appended mill"},
    {"PopInNamedTwice", "xml/animations.xml", "(<Animation>\\s*<Name>PopIn</Name>.*?</Animation>)", "\\1\\1",
     "xml/animations.xml, line ",
     "\"development/Screens/PopupTransition\" is left out: Animation with name 'PopIn' already exists. The one "
     "taken is at xml/animations.xml, line "},
    {"WorldOfWidthZero", "xml/framework.xml", "<Width>800</Width>", "<Width>0</Width>",
     "xml/framework.xml, line 19: Width holds '0'", "which is not a number from 1 to 100000; it is not read.", false},
};

// Mistakes that cost a level, a box, the log or the game: named with their file and item
// before the player meets them.
const Planted c_Costly[] = {
    {"WordTaskWithoutSearchTask", "xml/levels.xml", "<TaskType>wordlist</TaskType>", "<TaskType>wordtask</TaskType>",
     "xml/levels.xml, line ", "the HOTask of Level1 is a wordtask without any SearchTask that holds a SearchBlock",
     false},
    {"PictureInAMissingAtlas", "gfx_packed_PC/quads.xml", "",
     "<Quads>\n  <Image>\n    <Source>gfx/boxes/box_mill</Source>\n    <Atlas>sheet</Atlas>\n"
     "    <PackedRects>200 200 1 (0 1 (0 0 0 200 0 200))</PackedRects>\n  </Image>\n</Quads>\n",
     "gfx_packed_PC/quads.xml, line 2: Image gfx/boxes/box_mill",
     "is packed into the atlas gfx_packed_PC/sheet000, which is missing; the picture shows as a crossed placeholder."},
    // With no box's picture to take the size from, the placeholder stands round the middle of
    // the box's place, where the player clicks.
    {"NoBoxHasItsPicture", "xml/locations.xml",
     "<Source>gfx/boxes/box_mill</Source>(.*?)<Source>gfx/boxes/box_harbour</Source>",
     "<Source>gfx/boxes/gone_mill</Source>\\1<Source>gfx/boxes/gone_harbour</Source>", "gfx/boxes/gone_mill",
     "Absent image: gfx/boxes/gone_mill"},
    // One box without its picture: the placeholder takes the size of the others' and stands
    // where the picture would, under the click at the middle of the box's place.
    {"OneBoxWithoutItsPicture", "xml/locations.xml", "<Source>gfx/boxes/box_mill</Source>",
     "<Source>gfx/boxes/gone_mill</Source>", "gfx/boxes/gone_mill", "Absent image: gfx/boxes/gone_mill"},
    {"PackedRectsCutShort", "gfx_packed_PC/quads.xml", "",
     "<Quads>\n  <Image>\n    <Source>gfx/boxes/box_mill</Source>\n    <Atlas>sheet</Atlas>\n"
     "    <PackedRects>200 200 1 (0 1 (0 0 0 2</PackedRects>\n  </Image>\n</Quads>\n",
     "gfx_packed_PC/quads.xml, line 2: Image gfx/boxes/box_mill", "has PackedRects that do not read", true, false},
    {"LevelWrittenInsideAnotherLevel", "xml/locations.xml",
     "(<Location>\\s*<Name>mill</Name>\\s*<Source>gfx/thumbnails/mill</Source>)",
     "\\1<Location><Name>attic</Name><Source>gfx/thumbnails/attic</Source></Location>", "xml/locations.xml, line 9",
     "the Location attic is listed again nearer the top of the catalogue (xml/locations.xml, line 11), which counts"},
    {"LogFlagOfAWordThatIsNoFlag", "xml/framework.xml", "<DebugLog>true</DebugLog>", "<DebugLog>on</DebugLog>",
     "xml/framework.xml, line 3: DebugLog holds 'on'", "which is not a flag (true or false); the log is kept on."},
    // An effect that does not load costs that effect, not the screens that show it.
    {"MisspeltEffectFile", "xml/project.xml", "fx/found.pyro", "fx/foumd.pyro", "xml/project.xml, line ",
     "names 'fx/foumd.pyro', which does not load: Resource is not found or invalid \"fx/foumd.pyro\"; the effect is "
     "left out."},
    {"FoundEffectRefused", "fx/found.pyro", "",
     "PYRO\\x00@\\x02\\x00\nemitter sparkle\n  blend add\n  burst 30\n  rate 0\n  life 0.4 0.8\n"
     "  speed 60 120\n  size 6 5000\n  duration 0.2\nend\n",
     "xml/project.xml, line ",
     "names 'fx/found.pyro', which does not load: Invalid or corrupted .pyro file (line 8: 'size' needs 2 numbers, "
     "each a number from 0 to 4096)"},
    {"EffectNamingAnEmitterItLacks", "xml/project.xml", "(<ToolIsActive>\\s*<Source>fx/found.pyro</Source>)",
     "\\1<EmitterName>sparks</EmitterName>", "xml/project.xml, line 55: the EmitterName of ToolIsActive",
     "names 'sparks', which fx/found.pyro does not hold; the effect is left out."},
    {"PopupWithoutItsOKButton", "xml/framework.xml", "(<NewPlayer>.*?)<OK>.*?</OK>", "\\1",
     "It is missing from framework/Popups/NewPlayer (xml/framework.xml, line ",
     "T-object was not found: check the object name and type. ObjectName = OK", true, false},
    {"ExpirationTimeOfAWord", "xml/project.xml", "<Default>300, 400</Default>", "<Default>300, abc</Default>",
     "xml/project.xml, line ", "Default holds '300, abc', which is not a list of whole numbers separated by \",\"; "
     "an item that does not read counts as 60 seconds."},
};

// Numbers within their rows that do not fit the picture of the main menu, which shows all the
// same: named with their line and what is used instead.
const Planted c_DoNotFit[] = {
    {"MenuBackgroundOfAThousandFrames", "xml/framework.xml",
     "(<MainMenu>\\s*<TObjects>\\s*<TImage>\\s*<Background>\\s*<Source>gfx/menu/background</Source>)",
     "\\1<Frames>1000</Frames>", "xml/framework.xml, line 125: Frames holds '1000'",
     "which is not a number of frames that the 800 pixels across gfx/menu/background hold; the picture is shown as "
     "one frame."},
    {"AnimatedMenuBackgroundOfAThousandFrames", "xml/framework.xml",
     "(<MainMenu>\\s*<TObjects>\\s*)<TImage>(\\s*<Background>\\s*<Source>gfx/menu/background</Source>)(.*?)"
     "</TImage>",
     "\\1<TSpriteAni>\\2<Frames>1000</Frames><FrameRate>10</FrameRate>\\3</TSpriteAni>",
     "xml/framework.xml, line 125: Frames holds '1000'",
     "which is not a number of frames that the 800 pixels across gfx/menu/background hold; the picture is shown as "
     "one frame."},
    {"MenuBackgroundInTilesOfAPixel", "xml/framework.xml",
     "(<MainMenu>\\s*<TObjects>\\s*)<TImage>(\\s*<Background>\\s*<Source>gfx/menu/background</Source>)(.*?)"
     "</TImage>",
     "\\1<TTiledImage>\\2<MinTileSize>1</MinTileSize><MaxTileSize>1</MaxTileSize>\\3</TTiledImage>",
     "xml/framework.xml, line 125: MaxTileSize holds '1'",
     "which is not a tile size that cuts gfx/menu/background (800x600) into at most 1024 tiles; tiles of 32 pixels "
     "are used."},
};

// Numbers that would leave a list or the picture list without room for its lines, each named
// once with its line and what is used, and the list shown and used.
const Planted c_ListSpacings[] = {
    OnTheWayThroughThePlayers({"PlayersListOfNoLineSpacing", "xml/framework.xml",
                               "(<SelectPlayer>.*?<OffsetEntries>)32<", "\\g<1>0<",
                               "xml/framework.xml, line 1448: OffsetEntries holds '0'",
                               "which is not a number above 0, at most 100000; 30 is used for 0 or less, a larger "
                               "one as written.",
                               true, true, nullptr, "", "", "OffsetEntries"}),
    InThePictureList({"ThumbnailsOfNoWidth", "xml/project.xml", "<ThumbnailSize>64, 64<", "<ThumbnailSize>0, 64<",
                      "xml/project.xml, line 349: ThumbnailSize holds '0, 64'",
                      "which is not a number above 0, at most 100000; 64, 64 is used for 0 or less, a larger one "
                      "as written.",
                      true, true, nullptr, "", "", "ThumbnailSize"}),
    InThePictureList({"ThumbnailsIndentedBackwards", "xml/project.xml", "<ThumbnailMinIndent>20<",
                      "<ThumbnailMinIndent>-60<", "xml/project.xml, line 350: ThumbnailMinIndent holds '-60'",
                      "which is not a number from 0 to 100000; 0 is used below 0, a larger one as written.", true,
                      true, nullptr, "", "", "ThumbnailMinIndent"}),
};

// Numbers outside what their key takes, each named with the limits of the one table.
const Planted c_OutOfLimits[] = {
    {"NoWrongClicksAllowed", "xml/project.xml", "<WrongClicksCount>5<", "<WrongClicksCount>0<",
     "xml/project.xml, line ", "WrongClicksCount holds '0', which is not a whole number from 1 to 1000; it is used as written."},
    {"NegativeBoxPrice", "xml/project.xml", "(<BoxUnlockCost>\\s*<Default>)800<", "\\1-500<", "xml/project.xml, line ",
     "Default holds '-500', which is not a whole number from 0 to 1000000000; it is used as written."},
    {"NoZoom", "xml/project.xml", "<MaxZoom>3<", "<MaxZoom>0<", "xml/project.xml, line ",
     "MaxZoom holds '0', which is not a number from 1 to 100; it is used as written."},
    {"HourTwentyFive", "xml/project.xml", "<PlayStartHour>22<", "<PlayStartHour>25<", "xml/project.xml, line ",
     "PlayStartHour holds '25', which is not a whole number from 0 to 24; it is used as written."},
    {"ThousandfoldVolume", "xml/sfx.xml", "<File1>", "<Volume>100000</Volume><File1>", "xml/sfx.xml, line ",
     "Volume holds '100000', which is not a number from 0 to 100; it is used as written."},
    {"PopupOfNegativeWidth", "xml/framework.xml", "(<NewPlayer>\\s*<Width>)440<", "\\1-440<",
     "xml/framework.xml, line ", "Width holds '-440', which is not a number from 0 to 100000; it is used as written.",
     false},
    {"AlphaOfFive", "xml/project.xml", "<Alpha>0</Alpha>", "<Alpha>5</Alpha>", "xml/project.xml, line ",
     "Alpha holds '5', which is not a number from 0 to 1; it is used as written."},
    {"NoScriptInstructions", "xml/project.xml", "<LevelExpirationTime>",
     "<ScriptInstructionLimit>0</ScriptInstructionLimit><LevelExpirationTime>", "xml/project.xml, line ",
     "ScriptInstructionLimit holds '0', which is not a whole number from 1 to 2147483647; the default limit is used."},
    // The popup that opens before any level, which such a number would keep from opening, or
    // open over five minutes.
    {"PopupOfAMillionFrames", "xml/animations.xml", "<FrameCount>1<", "<FrameCount>1000000<",
     "xml/animations.xml, line 8: FrameCount holds '1000000'",
     "which is not a number above 0, at most 10000; 1 is used for 0 or less, a larger one as written.", false, false},
    {"KeyFrameOfFiveMinutes", "xml/animations.xml", "<FrameTime>0.3<", "<FrameTime>300<",
     "xml/animations.xml, line 14: FrameTime holds '300'", "which is not a number from 0 to 60; it is used as written.",
     false, false},
    // The fade of a found object, before which no search starts.
    {"ObjectFadeOfTwelveMinutes", "xml/project.xml", "<FlashlightNight>",
     "<ObjectFadeDuration>750</ObjectFadeDuration><FlashlightNight>", "xml/project.xml, line ",
     "ObjectFadeDuration holds '750', which is not a number from 0 to 60; it is used as written."},
    // An effect of the found object whose particles would fill the screen a million times and
    // never die: the file is refused, named with its line, and the game plays on without it.
    {"ParticlesOfAMillionUnits", "xml/project.xml", "fx/found.pyro", "fx/huge.ptc",
     "The particle effects file 'fx/huge.ptc' is refused, line 3",
     "'size' needs 2 numbers, each a number from 0 to 4096; it has no emitters.", true, true, nullptr, "fx/huge.ptc",
     "PTC 1\nemitter huge\n  size 1e9 1e9\n  life 1e9 1e9\nend\n"},
};

// Numbers inside texts that their readers split their own way, and the keys of a location
// object's attributes and places, each named once with the words of its row.
const Planted c_NumbersInTexts[] = {
    {"MenuBackgroundMovedBeyondTheWorld", "xml/framework.xml",
     "(<MainMenu>\\s*<TObjects>\\s*<TImage>\\s*<Background>\\s*<Source>gfx/menu/background</Source>)",
     "\\1<Translation>abs 200000, abs 0</Translation>", "xml/framework.xml, line 125: Translation holds",
     "'abs 200000, abs 0', which is not a number from -100000 to 100000; it is used as written.", true, true, nullptr,
     "", "", "abs 200000"},
    {"PivotFarBeyondTheLocation", "xml/locations/mill_settings.xml", "(<Object2>)",
     "\\1<Attributes><pivot><Pivot>200000, 0</Pivot></pivot></Attributes>", "mill_settings.xml, line 3: Pivot holds",
     "'200000, 0', which is not a number from -100000 to 100000; it is used as written.", true, true, nullptr, "", "",
     "200000, 0"},
    {"PlaceOfANegativeIndex", "xml/locations/mill_settings.xml", "(<Object2>)",
     "\\1<MultiPos><Attributes><PositionIndex>-1</PositionIndex></Attributes></MultiPos>",
     "mill_settings.xml, line 3: PositionIndex holds",
     "'-1', which is not a whole number from 0 to 1000; the entry is not read.", true, true, nullptr, "", "",
     "PositionIndex"},
};

// Numbers that their readers take otherwise than as written: a default in place of 0 or less,
// each end of a range, each whole number of a list. One line names each, with its file and line
// and the value used.
const Planted c_ReadAsTheirRowsSay[] = {
    {"FrameCountOfNone", "xml/animations.xml", "<FrameCount>1<", "<FrameCount>0<",
     "xml/animations.xml, line 8: FrameCount holds '0'",
     "which is not a number above 0, at most 10000; 1 is used for 0 or less, a larger one as written.", true, true,
     nullptr, "", "", "FrameCount"},
    {"WordListFadeOfNoTime", "xml/project.xml", "<FadeTime>0.5<", "<FadeTime>0<", "xml/project.xml, line ",
     "FadeTime holds '0', which is not a number above 0, at most 60; 1 is used for 0 or less, a larger one as "
     "written.", true, true, nullptr, "", "", "FadeTime"},
    {"FrenzyOfNoTime", "xml/project.xml", "<ScoreFormula>",
     "<Frenzy><TimeFrame>0</TimeFrame><Duration>-1</Duration></Frenzy><ScoreFormula>", "xml/project.xml, line ",
     "TimeFrame holds '0', which is not a number above 0, at most 60; 3 is used for 0 or less, a larger one as "
     "written.", true, true, nullptr, "", "", "TimeFrame"},
    {"LevelsOfNoTime", "xml/project.xml", "<Default>300, 400</Default>", "<Default>0, 400</Default>",
     "xml/project.xml, line ",
     "Default holds '0, 400', which is not a whole number from 1 to 86400; 60 is used for 0 or less, a larger one "
     "as written.", true, true, nullptr, "", "", "60 is used"},
    {"ScrollOfNoSpeed", "xml/project.xml", "<FlashlightNight>",
     "<LocationAutoScroll><NormalScrollSpeed>0</NormalScrollSpeed></LocationAutoScroll><FlashlightNight>",
     "xml/project.xml, line ", "NormalScrollSpeed holds '0', which is not a number above 0, at most 100000; 1 is "
     "used for 0 or less, a larger one as written.", true, true, nullptr, "", "", "NormalScrollSpeed"},
    {"PictureOfNoFrames", "xml/project.xml", "(<ThumbFrame>)", "\\1<Frames>0</Frames>", "xml/project.xml, line ",
     "Frames holds '0', which is not a whole number from 1 to 10000; 1 is used for 0 or less, a larger one as "
     "written.", true, true, nullptr, "", "", "Frames"},
    {"StarPointsOverTheirLimit", "xml/project.xml", "500, 500, 500", "500, 500, 1000000001", "xml/project.xml, line ",
     "StarPoints holds '500, 500, 1000000001', which is not a whole number from 0 to 1000000000; it is used as "
     "written.", true, true, nullptr, "", "", "StarPoints"},
    {"EffectDelayOfADay", "xml/project.xml", "(<GoldStar>.*?<StartDelay>)0.2<", "\\g<1>0.2-86400<",
     "xml/project.xml, line ", "StartDelay holds '0.2-86400', which is not a number from 0 to 60; it is used as "
     "written.", true, true, nullptr, "", "", "0.2-86400"},
};

// The game's main font, which every screen's texts use, with a number of its description out of
// its row or beyond its picture: the character is left out, named once with the description's
// line, and the texts still show from the main menu to the find (a text shows the character as
// one that the font lacks, without a word of its own). The rectangle of "T" is the 53rd, at 520.
const char c_Font[] = "gfx/fonts/Main.txt";
const char c_FontLeftOut[] = "; the character is left out, as one that the font lacks.";
const Planted c_FontNumbers[] = {
    {"FontWidthOfAWord", c_Font, "(WidthList \\( )10,", "\\1ten,",
     "gfx/fonts/Main.txt, line 2: WidthList of ' ' holds 'ten'", "which is not a whole number from 0 to 16384",
     true, true, "The mill", "", "", "WidthList of"},
    {"FontWidthInHexadecimal", c_Font, "(WidthList \\( )10,", "\\g<1>0xA,",
     "gfx/fonts/Main.txt, line 2: WidthList of ' ' holds '0xA'", c_FontLeftOut, true, true, "The mill", "", "",
     "WidthList of"},
    {"FontRectangleOfANegativeHeight", c_Font, "\\(520,0,10,20\\)", "(520,0,10,-20)",
     "gfx/fonts/Main.txt, line 3: RectList of 'T' holds '(520,0,10,-20)'",
     "which is not (x,y,width,height), each a whole number from 0 to 16384; the character is left out", true, true,
     "The mill", "", "", "RectList of", "U+0054"},
    {"FontRectangleBelowItsPicture", c_Font, "\\(520,0,10,20\\)", "(520,0,10,21)",
     "gfx/fonts/Main.txt, line 3: RectList of 'T' holds '(520,0,10,21)'", "which lies outside the font picture of",
     true, true, "The mill", "", "", "RectList of", "U+0054"},
    {"FontOffsetBeyondItsRow", c_Font, "(OffsetList \\( )\\(0,0\\)", "\\1(0,99999)",
     "gfx/fonts/Main.txt, line 4: OffsetList of ' ' holds '(0,99999)'",
     "which is not (dx,dy), each a whole number from -16384 to 16384", true, true, "The mill", "", "", "OffsetList of"},
    // A description without the shape of one ends the game with the font's path and the read
    // position, the log naming its file, line and why: a list of widths one short among them.
    {"FontWidthsOneShort", c_Font, "(WidthList \\( )10, ", "\\1", "gfx/fonts/Main.txt, line 2: WidthList holds ",
     "characters of CharList.", true, false},
    {"FontWithoutOffsets", c_Font, "Define OffsetList", "Define Offsets", "Invalid bitmap font txt file: gfx/fonts/Main.",
     " Failed at position: -1.", true, false},
};

INSTANTIATE_TEST_SUITE_P(FontNumbers, PlantedDataMistakeTest, ::testing::ValuesIn(c_FontNumbers),
                         [](const ::testing::TestParamInfo<Planted> & info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(ReadAsTheirRowsSay, PlantedDataMistakeTest, ::testing::ValuesIn(c_ReadAsTheirRowsSay),
                         [](const ::testing::TestParamInfo<Planted> & info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(NumbersInTexts, PlantedDataMistakeTest, ::testing::ValuesIn(c_NumbersInTexts),
                         [](const ::testing::TestParamInfo<Planted> & info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(CostlyMistakes, PlantedDataMistakeTest, ::testing::ValuesIn(c_Costly),
                         [](const ::testing::TestParamInfo<Planted> & info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(NumbersOutsideTheirLimits, PlantedDataMistakeTest, ::testing::ValuesIn(c_OutOfLimits),
                         [](const ::testing::TestParamInfo<Planted> & info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(ListSpacings, PlantedDataMistakeTest, ::testing::ValuesIn(c_ListSpacings),
                         [](const ::testing::TestParamInfo<Planted> & info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(NumbersThatDoNotFit, PlantedDataMistakeTest, ::testing::ValuesIn(c_DoNotFit),
                         [](const ::testing::TestParamInfo<Planted> & info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(DemonstrationData, PlantedDataMistakeTest, ::testing::ValuesIn(c_Planted),
                         [](const ::testing::TestParamInfo<Planted> & info) { return std::string(info.param.name); });

} // namespace
} // namespace zyn
