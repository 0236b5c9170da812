#pragma once

#include "support/TempFolder.h"

#include <map>
#include <sstream>
#include <string>

namespace zyn::test {

// Python for the drivers that run the game program on a copy of the game with an input script,
// put before a driver's own code. prepare_game_run(folder, copy, steps) writes the input
// script of the steps to the folder ("FRAME click Screen/Name" at the centre that the copy's
// positions.json gives, "FRAME at X Y" there, any other line as it stands; in the order of
// their frames), and answers the variables of a headless run of the game whose data, state,
// lock and frames lie in the folder, on the fixed frame time, with the null sound device.
inline constexpr char c_GameRunPython[] = R"PY(
import json, os
def prepare_game_run(folder, copy, steps):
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
    open(os.path.join(folder, 'input.txt'), 'w').write('\n'.join(lines) + '\n')
    os.chmod(folder, 0o700)
    return dict(os.environ, XDG_DATA_HOME=os.path.join(folder, 'data'), XDG_STATE_HOME=os.path.join(folder, 'state'),
                XDG_RUNTIME_DIR=folder, SDL_VIDEODRIVER='offscreen', VELMO_FRAME_TIME='0.0166667',
                VELMO_SEED='1', ALSOFT_DRIVERS='null', VELMO_FRAMES_DIR=os.path.join(folder, 'frames'),
                VELMO_INPUT_SCRIPT=os.path.join(folder, 'input.txt'))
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
