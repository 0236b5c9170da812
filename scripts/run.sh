#!/usr/bin/env bash
# Sets up a new machine, builds the program and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh release
exec ./build/release/tools/velmodemo/velmodemo "$@"
