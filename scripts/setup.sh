#!/usr/bin/env bash
# Installs the Debian packages that building and testing need. Safe to run again:
# apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  liblua5.1-0-dev zlib1g-dev libtinyxml-dev libjpeg-dev libpng-dev libpgf-dev
  libogg-dev libvorbis-dev libtheora-dev libcurl4-openssl-dev libglew-dev libsquish-dev
  libsdl2-dev libopenal-dev libgl-dev libegl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libswscale-dev
  xvfb xauth x11-utils xfonts-base xdotool imagemagick ffmpeg sox lua5.1 libxml2-utils clang lld ccache
  python3 python3-pil fonts-dejavu-core fontconfig fonts-noto-color-emoji desktop-file-utils man-db
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
