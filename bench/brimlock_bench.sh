#!/usr/bin/env bash
# Benchmarks of the game program on the demonstration data, offscreen (SDL's offscreen driver),
# drawn through OpenGL (EGL) and in software (the data's "Renderer/UseGL" turned off in a copy),
# with frames of a fixed sixtieth of a second that follow one another as fast as the machine
# makes them:
#   - start: from the start of the process to the first frame shown after the main menu
#     appeared, the median of RUNS runs (the aim is under 0.5 s), once with the intro movie
#     skipped by Escape as a returning player does, once with the whole intro;
#   - the start through OpenGL beside a bare program's first frame (bare_gl.c: SDL, EGL, a
#     GLSL program and one picture, nothing else), the two run in turn RUNS times: each one's
#     median and the median of the ratios of the runs taken in pairs;
#   - level frames: the time between the frames shown, mean and 99th percentile, over 600
#     frames of the first level of the first box (frames 1000 to 1600 of a new player's run;
#     the aim is a 99th percentile under 16.7 ms).
# A small library loaded into the game (swap_clock.c, LD_PRELOAD) notes the time of every
# frame. Usage: bench/brimlock_bench.sh [BUILD_FOLDER] [RUNS] [gl-start]  (build/release, 5);
# with gl-start, only the OpenGL start beside the bare program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
runs=${2:-5}
work=$(mktemp -d /tmp/brimlock-bench-XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/swap_clock.so" "$root/bench/brimlock/swap_clock.c" -ldl
# shellcheck disable=SC2046
cc -O2 -o "$work/bare_gl" "$root/bench/brimlock/bare_gl.c" $(pkg-config --cflags --libs sdl2) -lGL

# The program finds its data beside itself: the software run gets a copy of the program
# beside a copy of the data's settings, with the packages linked.
soft=$work/software
mkdir -p "$soft/frontend" "$soft/brimdata"
cp "$build/frontend/brimlock" "$build/frontend/ResourceLoader.xml" "$soft/frontend/"
cp -r "$build/brimdata/GameData" "$soft/brimdata/"
ln -s "$build"/brimdata/*.pak "$soft/brimdata/"
sed -i 's|<UseGL>true</UseGL>|<UseGL>false</UseGL>|' "$soft/brimdata/GameData/xml/framework.xml"

export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null XDG_RUNTIME_DIR=$work VELMO_FRAME_TIME=0.0166667 VELMO_SEED=1
# play PROGRAM DATA_HOME SCRIPT: runs the game with the script; leaves the frame times in
# $work/swaps.
play() {
  printf '%b' "$3" >"$work/script.txt"
  XDG_DATA_HOME=$2 VELMO_INPUT_SCRIPT=$work/script.txt SWAP_CLOCK_FILE=$work/swaps \
    LD_PRELOAD=$work/swap_clock.so timeout -k 5 120 "$1" >/dev/null 2>&1
}
log_of() { echo "$1/Velmocore/Brimlock/ProgramLog/Current/zyn1-debug.log"; }

# start_once PROGRAM SCRIPT: one run's start to the main menu.
start_once() {
  rm -rf "$work/start"
  play "$1" "$work/start" "$2"
  # The log's clock starts with the engine, a moment after the process.
  python3 - "$work/swaps" "$(log_of "$work/start")" <<'PY'
import re, sys
times = [float(line) for line in open(sys.argv[1])]
shown = float(re.search(r' ([0-9.]+) \(Info\) TScreen show\. Id: framework/Screens/MainMenu', open(sys.argv[2]).read()).group(1))
first = next(t for t in times[1:] if t - times[0] >= shown)
print('%.4f' % (first - times[0]))
PY
}

median() { sort -n | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] }'; }

# start PROGRAM LABEL SCRIPT: the median start to the main menu over the runs.
start() {
  local median_start
  median_start=$(for run in $(seq "$runs"); do start_once "$1" "$3"; done | median)
  echo "$2: median $median_start s of $runs runs"
}

# beside_bare PROGRAM SCRIPT: the game's start and the bare program's first frame in turn.
beside_bare() {
  : >"$work/pairs"
  for run in $(seq "$runs"); do
    game=$(start_once "$1" "$2")
    SWAP_CLOCK_FILE=$work/swaps LD_PRELOAD=$work/swap_clock.so timeout -k 5 60 "$work/bare_gl" >/dev/null 2>&1
    bare=$(awk 'NR == 1 { s = $1 } NR == 2 { printf "%.4f", $1 - s }' "$work/swaps")
    echo "$game $bare" >>"$work/pairs"
  done
  printf 'OpenGL start, intro skipped: median %s s; bare GL program, first frame: median %s s; ratio: median %s of %d pairs\n' \
    "$(cut -d' ' -f1 "$work/pairs" | median)" "$(cut -d' ' -f2 "$work/pairs" | median)" \
    "$(awk '{ printf "%.4f\n", $1 / $2 }' "$work/pairs" | median)" "$runs"
}

# A new player, as in the playthrough test: the name, yes to the tutorial question, the
# tutorials of the boxes and the levels clicked away, the first box and its first level, whose
# tutorial is switched off and closed by frame 910. Its frames 1000 to 1600 are timed; a
# picture at frame 1700 keeps the level going until then (the script ends the run after its
# last line). The window is the game's 800 x 600: window points are world points.
at() { echo "$1 press $2 $3\n$(( $1 + 1 )) release $2 $3\n"; }
into_level="$(at 205 400 137)262 key Backspace\n263 key Backspace\n264 key Backspace\n265 key Backspace\n"
into_level+="266 key Backspace\n267 key Backspace\n270 text Bench\n$(at 285 320 367)$(at 390 329 325)"
into_level+="$(at 490 400 300)$(at 600 400 220)$(at 710 400 300)$(at 800 200 188)$(at 903 592 215)$(at 907 460 395)"

# level PROGRAM LABEL: the frames of the first level.
level() {
  rm -rf "$work/level"
  VELMO_FRAMES_DIR=$work play "$1" "$work/level" "${into_level}1700 shot level\n"
  grep -q "TScreen show. Id: project/Screens/Game" "$(log_of "$work/level")" ||
    { echo "brimlock_bench.sh: the level did not start ($2)" >&2; exit 1; }
  python3 - "$work/swaps" "$2" <<'PY'
import sys
times = [float(line) for line in open(sys.argv[1])][1:]
frames = sorted(b - a for a, b in zip(times[1000:1600], times[1001:1601]))
mean = sum(frames) / len(frames)
print('%s: mean %.2f ms, 99th percentile %.2f ms over %d frames' % (sys.argv[2], mean * 1e3, frames[int(len(frames) * 0.99) - 1] * 1e3, len(frames)))
PY
}

# The intro shows from about the fourth frame; an Escape in its fifth frame ends it.
beside_bare "$build/frontend/brimlock" "5 key Escape\n400 key Escape\n"
[ "${3:-}" = gl-start ] && exit 0
for renderer in OpenGL software; do
  program=$build/frontend/brimlock
  [ "$renderer" = software ] && program=$soft/frontend/brimlock
  start "$program" "$renderer, start to the main menu, intro skipped" "5 key Escape\n400 key Escape\n"
  start "$program" "$renderer, start to the main menu, whole intro" "400 key Escape\n"
  level "$program" "$renderer, level frames"
done
