#!/usr/bin/env bash
# Draws Brimlock's icon (a magnifying glass on a rounded tile) with ImageMagick into the
# hicolor theme's layout below the folder given: icons/hicolor/SIZExSIZE/apps/brimlock.png.
set -euo pipefail
out=$1
big="$out/icons/hicolor/256x256/apps/brimlock.png"
mkdir -p "$(dirname "$big")"
convert -size 256x256 radial-gradient:'#f6c76b'-'#7a3d12' \
  \( -size 256x256 xc:black -fill white -draw "roundrectangle 12,12 243,243 40,40" \) \
  -alpha off -compose CopyOpacity -composite -compose Over \
  -fill none -stroke '#2b1608' -strokewidth 6 -draw "roundrectangle 12,12 243,243 40,40" \
  -stroke '#3a3a44' -strokewidth 22 -draw "line 150,150 214,214" \
  -fill '#cfe8ffb0' -stroke '#e8e8f0' -strokewidth 14 -draw "circle 108,108 108,46" \
  -fill '#ffffff90' -stroke none -draw "ellipse 88,86 18,10 0,360" \
  -depth 8 -define png:exclude-chunks=date,time "$big"
for size in 128 64 48 32; do
  small="$out/icons/hicolor/${size}x${size}/apps/brimlock.png"
  mkdir -p "$(dirname "$small")"
  convert "$big" -resize "${size}x${size}" -depth 8 -define png:exclude-chunks=date,time "$small"
done
