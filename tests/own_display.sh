#!/usr/bin/env bash
# Runs a test program on an X server of its own when its test asks for one (VELMO_OWN_DISPLAY
# set, see DisplayTests.cmake), else runs it as it is. A test's windows, focus, pointer moves
# and key presses then reach no other test, so the tests that use a display run in parallel
# like the others. Xvfb picks a free display number itself and says it when it is ready
# (-displayfd), which stays safe when many servers start at once; the server ends with the
# test, also when the test is stopped (ctest ends the whole process tree of a test that runs
# out of time).
set -euo pipefail
# VELMO_TEST_CPU_LOG names a file that gets a line for every test program run: its processor
# seconds (user and system, of all the processes that the run waited for: the game runs, tools
# and X server that the test started) and its command, which names the test. The integration
# tests' processor time lies in a few heavy runs, which this finds.
if [ -n "${VELMO_TEST_CPU_LOG:-}" ] && [ -z "${VELMO_TEST_CPU_TIMED:-}" ]; then
  export VELMO_TEST_CPU_TIMED=1
  status=0
  "$0" "$@" || status=$?
  # The second line of "times" holds the children's user and system times, as "1m2.345s"; it
  # is written from this shell, as a pipe's subshell has no children of its own.
  record=$(mktemp)
  times >"$record"
  awk -v command="$*" 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/)
    printf "%.2f %s\n", u[1] * 60 + u[2] + s[1] * 60 + s[2], command }' "$record" >>"$VELMO_TEST_CPU_LOG"
  rm -f "$record"
  exit "$status"
fi
# Integration tests run as many at once as the machine has cores, and Mesa's llvmpipe would
# start a rasterizer thread per core in every one that draws through GL: each draws on its own
# thread instead. On a loaded machine that ran the GL tests faster than the default threads,
# and as fast as giving each GL test two of ctest's processors, which runs fewer at once.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
if [ -z "${VELMO_OWN_DISPLAY:-}" ]; then
  exec "$@"
fi

folder=$(mktemp -d)
mkfifo "$folder/ready"
# -noreset: the server keeps running between one client and the next instead of starting
# over and refusing connections for a moment. A test that needs a screen of another size
# names it in VELMO_OWN_DISPLAY_SCREEN (WIDTHxHEIGHTxDEPTH). The server's fonts are the same on
# every machine, whatever font packages it has: the core fonts of xfonts-base, with which SDL
# draws its message boxes as on a desktop (a test that needs a server without them sets its
# font path itself, see ExclusiveDisplay::SetFontPath).
Xvfb -displayfd 3 -screen 0 "${VELMO_OWN_DISPLAY_SCREEN:-1280x1024x24}" -fp built-ins,/usr/share/fonts/X11/misc \
  -nolisten tcp -noreset 3>"$folder/ready" 2>"$folder/server.log" &
server=$!
program=
# A test stopped before its end is killed outright: a game that would rather finish its frame
# on a SIGTERM may wait for good on the server that goes with it.
end() {
  [ -z "$program" ] || kill -KILL "$program" 2>/dev/null || true
  kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$folder"
}
trap end EXIT
trap 'exit 143' TERM INT HUP

number=
read -r number <"$folder/ready" || true
if [ -z "$number" ]; then
  cat "$folder/server.log" >&2
  echo "own_display.sh: Xvfb did not start" >&2
  exit 1
fi
# The game's one-instance lock is held on its data home, which each test gives it: the
# display is all a test needs of its own here.
DISPLAY=:$number "$@" &
program=$!
status=0
wait "$program" || status=$?
program=
exit "$status"
