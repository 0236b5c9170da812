#!/usr/bin/env bash
# Runs the fuzz targets of fuzz/.
#
#   scripts/fuzz.sh check                            every target once over its corpus; a
#                                                    regression input that fails ends it with an error
#   scripts/fuzz.sh run [MINUTES] [WORKERS] [TARGET...]
#                                                    fuzzes each target (default: all) for MINUTES
#                                                    (default 5) on WORKERS processes (default 4)
#                                                    with its dictionary
#
# "check" replays the corpora through the sanitizer build's fuzz programs (build/sanitize/fuzz),
# which reuse that build's objects: after scripts/test.sh's sanitizer build only the programs
# themselves are left to build. "run" builds the libFuzzer programs with clang (build/fuzz).
# Inputs found while fuzzing go to build/fuzz/corpus/TARGET, crashes to build/fuzz/crashes/;
# the seeds and regression inputs of fuzz/corpus/ are only read. Pictures, sounds, movies and
# packages are never committed: both modes write their seeds into build/fuzz/seeds/ with
# ImageMagick, sox, ffmpeg and velmopak. Both hold every input to the same limits: as much
# memory and time as libFuzzer allows it when fuzzing, and no single allocation beyond that,
# or beyond a target's own lower cap (its __asan_default_options).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-check}
build=build/fuzz
case "$mode" in
  check|run) ;;
  *) echo "fuzz.sh: unknown mode \"$mode\" (check or run)" >&2; exit 1 ;;
esac

all_targets=()
for source in fuzz/*_fuzz.cpp; do
  all_targets+=("$(basename "$source" .cpp)")
done

# The limits of one input: megabytes that the process may hold and one allocation may ask
# for (unless the target caps its allocations itself), and seconds.
memory_mb=2048
seconds=25

if [ "$mode" = run ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMO_BUILD_FUZZ=ON \
    -DVELMO_BUILD_TESTS=OFF -DVELMO_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" --parallel "${FUZZ_BUILD_JOBS:-$(nproc)}" --target fuzz_programs velmopak >/dev/null
  velmopak=$build/tools/velmopak/velmopak
else
  ./scripts/build.sh sanitize fuzz_programs velmopak >/dev/null
  velmopak=build/sanitize/tools/velmopak/velmopak
fi

# The corpus and dictionary of a target: fuzz/corpus/NAME and fuzz/dict/NAME.dict, where NAME
# is the target without "_fuzz"; the readers of XML documents share one dictionary.
# A target whose seeds are all made by a script has no corpus folder: it gets an empty one.
corpus_of() {
  local folder="fuzz/corpus/${1%_fuzz}"
  [ -d "$folder" ] || { folder="$build/empty-corpus"; mkdir -p "$folder"; }
  echo "$folder"
}
dict_of() {
  local name=${1%_fuzz}
  case "$name" in
    atlas|packed_index|settings|text_resource|help|player_list|player_data|game_settings|choose_level|xml) name=xml ;;
  esac
  [ -f "fuzz/dict/$name.dict" ] && echo "-dict=fuzz/dict/$name.dict"
  return 0
}

# The seeds that are made rather than committed, in a folder per kind.
seeds=$build/seeds
mkdir -p "$seeds/image" "$seeds/package" "$seeds/ogg" "$seeds/movie"
for spec in "gray:png:-colorspace Gray" "rgba:png:-alpha set -channel A -evaluate set 50%" "palette:png:-colors 8" \
            "photo:jpg:-quality 80" "progressive:jpg:-interlace Plane" "rgb:bmp:" "gray16:png:-colorspace Gray -depth 16"; do
  IFS=: read -r name extension options <<<"$spec"
  # shellcheck disable=SC2086
  convert -size 24x16 gradient:red-blue $options "$seeds/image/$name.$extension"
done
"$velmopak" pack fuzz/corpus/xml "$seeds/package/xml.pak" >/dev/null
fuzz/make_ogg_seeds.sh "$seeds/ogg" >/dev/null
fuzz/make_movie_seeds.sh "$seeds/movie" >/dev/null

# The folder of made seeds that a target reads beside its corpus, if it has one.
seeds_of() {
  case "${1%_fuzz}" in
    image) echo "$seeds/image" ;;
    package|package_extractor) echo "$seeds/package" ;;
    ogg_decoder) echo "$seeds/ogg" ;;
    ogg_movie) echo "$seeds/movie" ;;
  esac
}

# In the replay the sanitizer holds the memory limit: an allocation beyond it is an error, as is
# a process that grows past it. A cap on single allocations set here would override the
# target's own (ASAN_OPTIONS wins over __asan_default_options), so check_target adds one only
# for the targets that set none; when fuzzing, libFuzzer's -malloc_limit_mb (the RSS limit)
# stands for it. The leak checker leaves the thread-local data of libraries loaded at run time
# (libcurl's, for the HTTP replies) to be scanned as the heap blocks they are: noted apart, a
# block that begins 16 bytes into a page makes it scan a made-up range and die.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}:allocator_may_return_null=0:hard_rss_limit_mb=$memory_mb:intercept_tls_get_addr=0"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# check_target TARGET: replays the target's corpus and made seeds, prints how many inputs it
# read, and on a failure the end of its log.
check_target() {
  local target=$1
  local log=$build/$target.check.log
  local inputs=("$(corpus_of "$target")")
  local made
  made=$(seeds_of "$target")
  [ -z "$made" ] || inputs+=("$made")
  local options=$ASAN_OPTIONS
  grep -q max_allocation_size_mb "fuzz/$target.cpp" || options+=":max_allocation_size_mb=$memory_mb"
  # The replay ends an input that runs out of time; a program that hangs all the same fails
  # the check instead of holding it up.
  if ! ASAN_OPTIONS=$options timeout 300 build/sanitize/fuzz/"$target" -timeout="$seconds" "${inputs[@]}" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz.sh: $target failed on its corpus" >&2
    return 1
  fi
  echo "$target: $(grep -o '[0-9]* inputs' "$log")"
}

if [ "$mode" = check ]; then
  export build seeds seconds memory_mb
  export -f check_target corpus_of seeds_of
  # The targets run side by side, as many at once as there are processors.
  printf '%s\n' "${all_targets[@]}" | xargs -P "$(nproc)" -n 1 bash -c 'check_target "$1"' check_target
  exit 0
fi

minutes=${2:-5}
workers=${3:-4}
shift $(( $# < 3 ? $# : 3 ))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")
mkdir -p "$build/crashes"

failed=()
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  mkdir -p "$build/corpus/$name"
  echo "== $target: $minutes min on $workers workers"
  # A crash ends this target only; the others still run.
  # shellcheck disable=SC2046
  if ! "$build/fuzz/$target" -fork="$workers" -max_total_time=$((minutes * 60)) -rss_limit_mb="$memory_mb" \
      -timeout="$seconds" -artifact_prefix="$build/crashes/$name-" $(dict_of "$target") \
      "$build/corpus/$name" "$(corpus_of "$target")" $(seeds_of "$target") >"$build/$name.log" 2>&1; then
    failed+=("$target")
  fi
  grep -E "^#[0-9]+: cov|ERROR|SUMMARY" "$build/$name.log" | tail -n 2
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz.sh: crashes in ${failed[*]} (inputs in $build/crashes/)" >&2
  exit 1
fi
