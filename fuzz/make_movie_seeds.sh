#!/usr/bin/env bash
# Writes the seed corpus of ogg_movie_fuzz (movies are made, never committed): small Theora
# movies with and without Vorbis sound in each chroma layout, one with a third stream, a
# sound-only one and a cut one. Usage: make_movie_seeds.sh FOLDER
set -euo pipefail
folder=${1:?folder}
mkdir -p "$folder"
make() {
  ffmpeg -hide_banner -loglevel error -y "$@"
}
picture=(-f lavfi -i testsrc=size=32x24:rate=10:duration=0.5)
tone=(-f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.5)
make "${picture[@]}" -c:v libtheora -pix_fmt yuv420p "$folder/pictures.ogv"
make "${picture[@]}" "${tone[@]}" -c:v libtheora -pix_fmt yuv420p -c:a libvorbis "$folder/sound.ogv"
make -f lavfi -i testsrc=size=17x9:rate=10:duration=0.3 -c:v libtheora -pix_fmt yuv444p "$folder/odd444.ogv"
make "${picture[@]}" -c:v libtheora -pix_fmt yuv422p "$folder/422.ogv"
make "${picture[@]}" "${tone[@]}" "${tone[@]}" -map 0 -map 1 -map 2 -c:v libtheora -c:a:0 libvorbis -c:a:1 flac \
  "$folder/three.ogv"
make "${tone[@]}" -c:a libvorbis "$folder/tone.ogg"
head -c 2500 "$folder/sound.ogv" > "$folder/cut.ogv"
