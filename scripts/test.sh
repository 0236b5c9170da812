#!/usr/bin/env bash
# Sets up a new machine, then builds twice and tests: the optimised build runs every test,
# the sanitizer build runs the unit tests and the few integration tests labelled "sanitize",
# among them headless runs of the game program itself. Each step's time is printed as it ends
# and once more at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

times=()
# step NAME COMMAND...: runs the command and notes how long it took.
step() {
  local name=$1
  shift
  local start=$SECONDS
  "$@"
  times+=("$(printf '%-24s %5d s' "$name" $((SECONDS - start)))")
  echo "== ${times[-1]}"
}

step setup ./scripts/setup.sh

jobs=$(nproc)
# Tests never wait for a person and never need a real sound card. Nor do they use the
# machine's own display: a test that needs an X server starts one of its own (see below), and
# with a display but no session bus, libraries that SDL loads would start a bus through it
# (leaving memory that the leak checker rightly counts).
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export ALSOFT_DRIVERS=null
unset DISPLAY WAYLAND_DISPLAY

# run_tests COMMAND...: runs a ctest command, which lists the tests that skipped at its end. In
# CI a skip fails the step, as a test that did not run proves nothing; only the suites named
# *Child may skip: they hold the programs that other tests start in a process of their own,
# and they skip when ctest runs them alone.
run_tests() {
  local log status=0 skipped
  log=$(mktemp)
  "$@" | tee "$log" || status=$?
  skipped=$(grep -E '^\s+[0-9]+ - .* \(Skipped\)$' "$log" | grep -Ev ' - [^ .]*Child\.' || true)
  rm -f "$log"
  if [ -n "$skipped" ] && [ -n "${CI:-}" ]; then
    printf 'test.sh: tests skipped in CI:\n%s\n' "$skipped" >&2
    return 1
  fi
  return "$status"
}

step "release build" ./scripts/build.sh release
step "release unit tests" run_tests ctest --test-dir build/release --output-on-failure --parallel "$jobs" -L unit
# Integration tests run in parallel; those that open real windows and drive them with xdotool
# each start an Xvfb of their own (tests/own_display.sh), so that no test takes another's
# focus or input, and the others draw off screen.
step "integration tests" run_tests ctest --test-dir build/release --output-on-failure --parallel "$jobs" -L integration

step "sanitize build" ./scripts/build.sh sanitize
# LeakSanitizer stops every thread at exit to scan them, and under load its tracer can
# crash while Mesa's llvmpipe worker threads are being torn down: under the sanitizers the
# software GL rasterizer draws on the test's own thread. The game program,
# which the "sanitize" tests start, holds no test program's options: the leak checker leaves
# the thread-local data of the libraries it loads at run time to be scanned as the heap blocks
# they are (see tests/support/KeptLibraries.cpp).
step "sanitize tests" run_tests env ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
  UBSAN_OPTIONS=print_stacktrace=1 LP_NUM_THREADS=0 \
  ctest --test-dir build/sanitize --output-on-failure --parallel "$jobs" -L '^(unit|sanitize)$'

# Every fuzz target once over its corpus, the inputs that once broke the engine among them.
step "fuzz corpora" env FUZZ_BUILD_JOBS="$jobs" ./scripts/fuzz.sh check

echo "== step times"
printf '%s\n' "${times[@]}"
printf '%-24s %5d s\n' total "$SECONDS"
