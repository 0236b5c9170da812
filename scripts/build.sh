#!/usr/bin/env bash
# Configures and builds one flavour of the project: "release" (optimised) or "sanitize"
# (AddressSanitizer + UndefinedBehaviorSanitizer, which also offers the fuzz targets as
# programs that replay a corpus), every target or the ones named.
# Usage: scripts/build.sh [release|sanitize] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

flavour=${1:-release}
shift $(( $# > 0 ? 1 : 0 ))
case "$flavour" in
  release)  options=(-DCMAKE_BUILD_TYPE=Release -DVELMO_SANITIZE=OFF) ;;
  sanitize) options=(-DCMAKE_BUILD_TYPE=Debug -DVELMO_SANITIZE=ON -DVELMO_BUILD_BENCH=OFF -DVELMO_BUILD_FUZZ=ON) ;;
  *) echo "build.sh: unknown flavour \"$flavour\" (release or sanitize)" >&2; exit 1 ;;
esac

# A new build folder uses Ninja where it is installed: it starts a program's sources while the
# libraries it links are still being built, and adds no process of its own per source, which
# keeps a small machine's processors busy. A folder made before keeps its generator.
if [ ! -f "build/$flavour/CMakeCache.txt" ] && command -v ninja >/dev/null; then
  options+=(-G Ninja)
fi
cmake -S . -B "build/$flavour" -DVELMO_WERROR=ON "${options[@]}" >/dev/null
cmake --build "build/$flavour" --parallel "$(nproc)" ${1:+--target "$@"}
