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
ctest --test-dir build/release --output-on-failure --parallel "$jobs"

./scripts/build.sh sanitize
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure --parallel "$jobs" -L unit
