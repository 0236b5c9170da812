#!/usr/bin/env bash
# Takes the README's pictures of the game from the real program: it plays a new player's way
# offscreen (the menu, the choice of a level, the first level, the night garden with the
# flashlight, the trophy room), then, with the second box opened in the saved game, the harbour
# and the menu in German, with clicks at the places the data's positions file names, and leaves
# small PNGs in docs/.
# Usage: scripts/screenshots.sh [BUILD_FOLDER]  (build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The game runs from the work folder: a build folder given relative to here is made absolute.
build=$(cd "${1:-$root/build/release}" && pwd)
work=$(mktemp -d /tmp/brimlock-shots-XXXXXX)
trap 'rm -rf "$work"' EXIT

# "FRAME click SCREEN/NAME" becomes a click (a press and a release) at the middle of the named
# rectangle, "FRAME at X Y" at a window point; other lines stay as they are. The first run's
# script goes to script.txt, the second's to again.txt.
python3 - "$build/brimdata/positions.json" "$work" <<'PY'
import json, sys
places = json.load(open(sys.argv[1]))["screens"]
steps = """200 shot menu
205 click MainMenu/Play
262 key Backspace
263 key Backspace
264 key Backspace
265 key Backspace
266 key Backspace
267 key Backspace
270 text Player
285 click NewPlayer/OK
390 at 329 325
490 at 400 300
600 click ChooseBox/box_mill
710 at 400 300
790 shot levels
800 click ChooseLevel/mill
905 at 332 228
907 at 460 395
1000 shot location
"""
frame = 1300
for name in ["cup", "key", "bell", "hat", "book", "scissors", "clock", "glasses", "thread", "ring"]:
    steps += "%d click location_mill/%s\n" % (frame, name)
    frame += 30
# The awards of the level's trophies, each closed by a click inside it; a click there leaves
# the level-end popup that follows them open.
for award in range(4):
    steps += "%d click GameAward/close\n" % (1765 + 100 * award)
steps += """2165 click LevelSolved/NextLevel
2865 at 300 228
"""
frame = 3070
for name in ["teddy", "latchkey", "doll", "mirror", "socks", "violin", "scroll", "hourglass"]:
    steps += "%d click location_attic/%s\n" % (frame, name)
    frame += 30
steps += """3400 click LevelSolved/NextLevel
3600 click GameUI/tool_8
3660 shot night
3700 click GameUI/Menu
3750 click PauseMenu/MainMenu
3850 click MainMenu/Achievements
3950 shot trophies
"""
again = """205 click MainMenu/Play
310 click ChooseBox/BrowseRight
385 click ChooseBox/box_harbour
485 click ChooseLevel/harbour
640 shot harbour
645 click GameUI/Menu
700 click PauseMenu/MainMenu
800 click MainMenu/Settings
900 click Settings/Language
1000 click LanguagePopup/Forward
1050 click LanguagePopup/OK
1150 click Settings/OK
1250 shot menu-de
"""


def write(steps, name):
    with open(sys.argv[2] + "/" + name, "w") as out:
        for line in steps.splitlines():
            frame, action, rest = line.split(" ", 2)
            if action == "click":
                screen, name = rest.split("/", 1)
                left, top, width, height = places[screen][name]
                rest = "%d %d" % (left + width // 2, top + height // 2)
            elif action != "at":
                out.write(line + "\n")
                continue
            out.write("%s click %s\n" % (frame, rest))


write(steps, "script.txt")
write(again, "again.txt")
PY
play() {
  (cd "$work" && SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null XDG_RUNTIME_DIR=$work XDG_DATA_HOME=$work/data \
    VELMO_FRAMES_DIR=$work VELMO_FRAME_TIME=0.0166667 VELMO_SEED=1 VELMO_INPUT_SCRIPT=$work/$1 \
    timeout -k 5 120 "$build/frontend/brimlock" >/dev/null 2>&1)
}
play script.txt
# The second box opens in the player's saved game, as its coins would open it.
user=$work/data/Velmocore/Brimlock/UserData
python3 - "$user" <<'PY'
import sys, xml.etree.ElementTree as ET
user = sys.argv[1]
active = ET.parse(user + "/PlayerManager.xml").getroot().findtext("ActivePlayer")
path = "%s/%s/save1.dat" % (user, active)
tree = ET.parse(path)
for name in ("Loc_box_harbour", "Loc_harbour"):
    location = tree.getroot().find(name)
    if location is None:
        location = ET.SubElement(tree.getroot(), name)
    enabled = location.find("IsEnabled")
    if enabled is None:
        enabled = ET.SubElement(location, "IsEnabled")
    enabled.text = "true"
tree.write(path)
PY
play again.txt
mkdir -p "$root/docs"
shots="menu levels location night trophies harbour menu-de"
for shot in $shots; do
  convert "$work/$shot.png" -resize 400x300 -strip -define png:exclude-chunks=date,time -colors 256 "PNG8:$root/docs/screenshot-$shot.png"
done
echo "docs/screenshot-{${shots// /,}}.png"
