#!/usr/bin/env bash
# Benchmarks of the game program on the demonstration data, offscreen (SDL's offscreen driver,
# GL through EGL), with frames of a fixed sixtieth of a second that follow one another as fast
# as the machine makes them:
#   - start: from the start of the process to the first frame shown after the main menu
#     appeared, the median of RUNS runs (the aim is under 0.5 s);
#   - level frames: the time between the frames shown, mean and 99th percentile, over 600
#     frames of the first level of the first box.
# A small library loaded into the game (swap_clock.c, LD_PRELOAD) notes the time of every
# frame. Usage: bench/brimlock_bench.sh [BUILD_FOLDER] [RUNS]  (build/release, 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
runs=${2:-5}
program=$build/frontend/brimlock
work=$(mktemp -d /tmp/brimlock-bench-XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/swap_clock.so" "$root/bench/brimlock/swap_clock.c" -ldl

export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null XDG_RUNTIME_DIR=$work VELMO_FRAME_TIME=0.0166667 VELMO_SEED=1
# Runs the game with the script in the data folder; leaves the frame times in $work/swaps.
play() {
  printf '%b' "$2" >"$work/script.txt"
  XDG_DATA_HOME=$1 VELMO_INPUT_SCRIPT=$work/script.txt SWAP_CLOCK_FILE=$work/swaps \
    LD_PRELOAD=$work/swap_clock.so timeout -k 5 120 "$program" >/dev/null 2>&1
}
log_of() { echo "$1/Velmocore/Brimlock/ProgramLog/Current/zyn1-debug.log"; }

for run in $(seq "$runs"); do
  rm -rf "$work/start"
  play "$work/start" "400 key Escape\n"
  # The log's clock starts with the engine, a moment after the process.
  python3 - "$work/swaps" "$(log_of "$work/start")" <<'PY'
import re, sys
times = [float(line) for line in open(sys.argv[1])]
shown = float(re.search(r' ([0-9.]+) \(Info\) TScreen show\. Id: framework/Screens/MainMenu', open(sys.argv[2]).read()).group(1))
first = next(t for t in times[1:] if t - times[0] >= shown)
print('%.4f' % (first - times[0]))
PY
done | sort -n | awk '{ t[NR] = $1 } END { printf "start to the main menu: median %.3f s of %d runs\n", t[int((NR + 1) / 2)], NR }'

# A new player answers the tutorial question and closes the boxes' tutorial, as in the
# playthrough test; then the first level of the first box starts (by frame 400) and its
# frames 400 to 1000 are timed.
probe=$work/probe
mkdir -p "$probe"
VELMO_FRAMES_DIR=$probe VELMO_RUN_FRAMES=1 play "$work/probe-data" "1 shot size\n"
size=$(identify -format '%w %h' "$probe/size.png")
width=${size% *} height=${size#* }
# Window points of a point of the 800 x 600 world.
at() { echo "$1 press $(( $2 * width / 800 )) $(( $3 * height / 600 ))\n$(( $1 + 1 )) release $(( $2 * width / 800 )) $(( $3 * height / 600 ))\n"; }
play "$work/level" "$(at 205 400 137)262 key Backspace\n270 text Bench\n$(at 285 142 171)"
play "$work/level" "$(at 205 400 137)$(at 305 329 325)400 key Return\n"
# The script ends the run after its last line: a picture at frame 1000 keeps the level going.
VELMO_FRAMES_DIR=$probe play "$work/level" "$(at 205 400 137)$(at 300 400 220)1000 shot level\n"
grep -q "TScreen show. Id: project/Screens/Game" "$(log_of "$work/level")" || { echo "brimlock_bench.sh: the level did not start" >&2; exit 1; }
python3 - "$work/swaps" <<'PY'
import sys
times = [float(line) for line in open(sys.argv[1])][1:]
frames = sorted(b - a for a, b in zip(times[400:1000], times[401:1001]))
mean = sum(frames) / len(frames)
print('level frames: mean %.2f ms, 99th percentile %.2f ms over %d frames' % (mean * 1e3, frames[int(len(frames) * 0.99) - 1] * 1e3, len(frames)))
PY
