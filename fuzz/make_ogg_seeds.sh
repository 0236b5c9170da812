#!/usr/bin/env bash
# Writes the seed corpus of ogg_decoder_fuzz (sound files are made, never committed):
# a mono and a stereo tone, a very short one and a cut one. Usage: make_ogg_seeds.sh FOLDER
set -euo pipefail
folder=${1:?folder}
mkdir -p "$folder"
sox -n -r 22050 -c 1 "$folder/mono.ogg" synth 0.5 sine 440
sox -n -r 8000 -c 2 "$folder/stereo.ogg" synth 1 sine 330
sox -n -r 44100 -c 1 "$folder/short.ogg" synth 0.01 sine 1000
head -c 3000 "$folder/stereo.ogg" > "$folder/cut.ogg"
