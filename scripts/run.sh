#!/usr/bin/env bash
# Sets up a new machine, builds the engine, the game and its demonstration data, and starts
# the game. Without a display (DISPLAY unset, or SDL's offscreen driver) the game runs 600
# frames offscreen and writes every 60th as a PNG into brimlock-frames/ of the current folder.
# Arguments go to the game.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh release brimlock brimdata brimicon
program=$PWD/build/release/frontend/brimlock
cd "$caller"

if [ -z "${DISPLAY:-}" ] || [ "${SDL_VIDEODRIVER:-}" = offscreen ]; then
  export SDL_VIDEODRIVER=offscreen
  export VELMO_RUN_FRAMES=${VELMO_RUN_FRAMES:-600}
  export VELMO_FRAME_EVERY=${VELMO_FRAME_EVERY:-60}
  export VELMO_FRAMES_DIR=${VELMO_FRAMES_DIR:-$caller/brimlock-frames}
  # Frames of a sixtieth of a second each, however long the machine takes to draw them.
  export VELMO_FRAME_TIME=${VELMO_FRAME_TIME:-0.0166667}
  # Nobody listens to an offscreen run: sound goes to OpenAL's silent device rather than
  # stopping the run at a "No sound card" message on machines without one.
  export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
  mkdir -p "$VELMO_FRAMES_DIR"
  rm -f "$VELMO_FRAMES_DIR"/frame-*.png
fi
exec "$program" "$@"
