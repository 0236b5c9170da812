#!/usr/bin/env bash
# Takes the README's pictures of the game from the real program: it plays a new player's way
# offscreen (the menu, the first level, the night garden with the flashlight, the trophy room)
# with clicks at the places the data's positions file names, and leaves small PNGs in docs/.
# Usage: scripts/screenshots.sh [BUILD_FOLDER]  (build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
work=$(mktemp -d /tmp/brimlock-shots-XXXXXX)
trap 'rm -rf "$work"' EXIT

# "FRAME click SCREEN/NAME" becomes a press and a release at the middle of the named
# rectangle, "FRAME at X Y" at a window point; other lines stay as they are.
python3 - "$build/brimdata/positions.json" >"$work/script.txt" <<'PY'
import json, sys
places = json.load(open(sys.argv[1]))["screens"]
steps = """200 shot menu
205 click MainMenu/Play
270 text Player
285 click NewPlayer/OK
390 at 329 325
490 at 400 300
600 click ChooseBox/box_mill
710 at 400 300
800 click ChooseLevel/mill
905 at 592 360
907 at 460 395
1000 shot location
"""
frame = 1300
for name in ["cup", "key", "bell", "hat", "book", "scissors", "clock", "glasses", "thread", "ring"]:
    steps += "%d click location_mill/%s\n" % (frame, name)
    frame += 30
steps += """1765 click GameAward/close
1865 click LevelSolved/NextLevel
2565 at 300 228
"""
frame = 2770
for name in ["teddy", "latchkey", "doll", "mirror", "socks", "violin", "scroll", "hourglass"]:
    steps += "%d click location_attic/%s\n" % (frame, name)
    frame += 30
steps += """3100 click LevelSolved/NextLevel
3300 click GameUI/tool_8
3360 shot night
3400 click GameUI/Menu
3450 click PauseMenu/MainMenu
3550 click MainMenu/Achievements
3650 shot trophies
"""
for line in steps.splitlines():
    frame, action, rest = line.split(" ", 2)
    if action == "click":
        screen, name = rest.split("/", 1)
        left, top, width, height = places[screen][name]
        rest = "%d %d" % (left + width // 2, top + height // 2)
    elif action != "at":
        print(line)
        continue
    print("%s press %s\n%d release %s" % (frame, rest, int(frame) + 1, rest))
PY
(cd "$work" && SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null XDG_RUNTIME_DIR=$work XDG_DATA_HOME=$work/data \
  VELMO_FRAMES_DIR=$work VELMO_FRAME_TIME=0.0166667 VELMO_SEED=1 VELMO_INPUT_SCRIPT=$work/script.txt \
  timeout -k 5 120 "$build/frontend/brimlock" >/dev/null 2>&1)
mkdir -p "$root/docs"
for shot in menu location night trophies; do
  convert "$work/$shot.png" -resize 400x300 -strip -define png:exclude-chunks=date,time -colors 256 "PNG8:$root/docs/screenshot-$shot.png"
done
echo "docs/screenshot-{menu,location,night,trophies}.png"
