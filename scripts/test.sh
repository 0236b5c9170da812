#!/usr/bin/env bash
# Sets up a new machine, then builds twice and tests: the optimised build runs every test,
# the sanitizer build runs the unit tests.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

jobs=$(nproc)
# Tests never wait for a person and never need a real sound card.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export ALSOFT_DRIVERS=null

./scripts/build.sh release
ctest --test-dir build/release --output-on-failure --parallel "$jobs" -L unit
# Integration tests open real windows and drive them with xdotool: give them an X
# server of their own, one test at a time so that no test takes another's focus.
env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build/release --output-on-failure -L integration

./scripts/build.sh sanitize
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure --parallel "$jobs" -L unit

# Every fuzz target once over its corpus, the inputs that once broke the engine among them.
FUZZ_BUILD_JOBS=$jobs ./scripts/fuzz.sh check
