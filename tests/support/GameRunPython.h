#pragma once

#include "support/TempFolder.h"

#include <map>
#include <sstream>
#include <string>

namespace zyn::test {

// Python for the drivers that run the game program on a copy of the game with an input script,
// put before a driver's own code:
// - game_input_script(copy, steps): the input script of the steps ("FRAME click Screen/Name" at
//   the centre that the copy's positions.json gives, "FRAME at X Y" there, any other line as it
//   stands; in the order of their frames);
// - prepare_game_run(folder, copy, steps) writes it to the folder and answers the variables of
//   a headless run of the game whose data, state, lock and frames lie in the folder, on the
//   fixed frame time, with the null sound device;
// - set_level_script(copy, script): every level of the copy runs the script, its lines kept;
// - game_log(folder): the text of the debug log of a run in the folder so far ('' before it
//   is made);
// - saved_game(folder): the root of the active player's saved game of a run in the folder (an
//   element "none" when there is none);
// - result_writer(folder): a function report(key, value) that adds a "key value" line to the
//   folder's result.txt.
inline constexpr char c_GameRunPython[] = R"PY(
import json, os, re
import xml.etree.ElementTree as ET
def game_input_script(copy, steps):
    positions = {}
    for screen, names in json.load(open(os.path.join(copy, 'brimdata/positions.json')))['screens'].items():
        for name, r in names.items():
            positions[screen + '/' + name] = '%d %d' % (r[0] + r[2] // 2, r[1] + r[3] // 2)
    lines = []
    for line in sorted(filter(None, steps.strip().split('\n')), key=lambda line: int(line.split(' ', 1)[0])):
        frame, action, rest = (line.split(' ', 2) + [''])[:3]
        if action in ('click', 'at'):
            line = '%s click %s' % (frame, positions[rest] if action == 'click' else rest)
        lines.append(line)
    return '\n'.join(lines) + '\n'
def prepare_game_run(folder, copy, steps):
    open(os.path.join(folder, 'input.txt'), 'w').write(game_input_script(copy, steps))
    os.chmod(folder, 0o700)
    return dict(os.environ, XDG_DATA_HOME=os.path.join(folder, 'data'), XDG_STATE_HOME=os.path.join(folder, 'state'),
                XDG_RUNTIME_DIR=folder, SDL_VIDEODRIVER='offscreen', VELMO_FRAME_TIME='0.0166667',
                VELMO_SEED='1', ALSOFT_DRIVERS='null', VELMO_FRAMES_DIR=os.path.join(folder, 'frames'),
                VELMO_INPUT_SCRIPT=os.path.join(folder, 'input.txt'))
def set_level_script(copy, script):
    levels = os.path.join(copy, 'brimdata/GameData/xml/levels.xml')
    script = '<![CDATA[' + script.replace(']]>', ']]]]><![CDATA[>') + ']]>'
    text = re.sub(r'<LuaScript>.*?</LuaScript>', lambda m: '<LuaScript>' + script + '</LuaScript>', open(levels).read(),
                  flags=re.S)
    open(levels, 'w').write(text)
def game_log(folder):
    try:
        return open(os.path.join(folder, 'data/Velmocore/Brimlock/ProgramLog/Current/zyn1-debug.log'),
                    errors='replace').read()
    except OSError:
        return ''
def saved_game(folder):
    user = os.path.join(folder, 'data/Velmocore/Brimlock/UserData')
    try:
        player = ET.parse(os.path.join(user, 'PlayerManager.xml')).getroot().findtext('ActivePlayer')
        return ET.parse(os.path.join(user, player, 'save1.dat')).getroot()
    except (OSError, ET.ParseError, TypeError):
        return ET.Element('none')
def result_writer(folder):
    result = open(os.path.join(folder, 'result.txt'), 'w')
    def report(key, value):
        result.write('%s %s\n' % (key, value))
        result.flush()
    return report
)PY";

// The "key value" lines that a driver wrote to its result file, by key.
inline std::map<std::string, std::string> ReadRunResults(const std::string & path)
{
    std::map<std::string, std::string> result;
    std::istringstream lines(ReadFileBytes(path));
    for (std::string key, value; lines >> key >> value;) {
        result[key] = value;
    }
    return result;
}

} // namespace zyn::test
