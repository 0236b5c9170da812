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

cmake -S . -B "build/$flavour" -DVELMO_WERROR=ON "${options[@]}" >/dev/null
cmake --build "build/$flavour" --parallel "$(nproc)" ${1:+--target "$@"}
