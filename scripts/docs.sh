#!/usr/bin/env bash
# Makes the engine's API reference from the comments of its public headers (the installed
# ones) with Doxygen: build/docs/html/index.html. Fails on any Doxygen warning.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v doxygen >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends doxygen
fi

out=build/docs
mkdir -p "$out"
# The headers the install leaves out, as engine/CMakeLists.txt lists them.
private=$(sed -n '/^set(VELMO_PRIVATE_HEADERS/,/)/p' engine/CMakeLists.txt |
  grep -oE '[A-Za-z0-9_/]+\.h' | sed 's#^#engine/#' | tr '\n' ' ')
warnings="$out/warnings.txt"
{
  cat docs/Doxyfile
  echo "OUTPUT_DIRECTORY = $out"
  echo "EXCLUDE = $private"
  echo "PROJECT_NUMBER = $(sed -nE 's/^project\(Velmocore VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)"
} | doxygen - 2>"$warnings"
if [ -s "$warnings" ]; then
  cat "$warnings" >&2
  echo "docs.sh: Doxygen warned $(wc -l <"$warnings") times" >&2
  exit 1
fi
echo "API reference: $out/html/index.html"
