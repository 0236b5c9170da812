#!/bin/sh
# Paints the pictures of the pond with ImageMagick into the game's data folder, given as the
# first argument (the current folder when there is none).
set -e
data="${1:-.}/GameData/gfx"
mkdir -p "$data/locations/pond" "$data/project/game/picturemasks/pond" "$data/thumbnails" "$data/boxes" \
    "$data/chooselevel"

# The scene: 1360 x 800, as OriginalDimensions says.
convert -size 1360x800 gradient:'rgb(120,190,230)-rgb(30,90,60)' "$data/locations/pond/water.png"

# The four objects to find, each a round picture on a transparent ground; a click counts
# only on the opaque pixels.
for object in duck:gold frog:lime boot:sienna lily:hotpink; do
    name="${object%%:*}"
    colour="${object#*:}"
    convert -size 80x80 xc:none -fill "$colour" -stroke black -strokewidth 3 -draw 'circle 40,40 40,4' \
        "$data/locations/pond/$name.png"
    # Its picture in the picture list: the same shape, smaller.
    convert "$data/locations/pond/$name.png" -resize 56x56 "$data/project/game/picturemasks/pond/$name.png"
done

# The level's thumbnail on the choose-level screen, the box's picture on the choose-box
# screen and the box's choose-level background (named by the box's name without "box_").
convert -size 160x96 gradient:'rgb(120,190,230)-rgb(30,90,60)' "$data/thumbnails/pond.png"
convert -size 200x200 xc:'rgb(40,110,150)' -fill 'rgb(30,90,60)' -draw 'ellipse 100,120 70,40 0,360' \
    "$data/boxes/box_pond.png"
convert -size 800x600 gradient:'rgb(20,60,80)-rgb(10,30,40)' "$data/chooselevel/bg_pond.png"
