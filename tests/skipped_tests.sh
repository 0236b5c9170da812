#!/usr/bin/env bash
# Runs a gtest program that runs many tests in one ctest entry, and ends with 77 (the entry's
# SKIP_RETURN_CODE) when every test passed but some were skipped, so that ctest reports the
# entry as skipped instead of passed. A failure keeps its exit code: a SKIP_REGULAR_EXPRESSION
# on the output would win over it and report a shard that failed and skipped as skipped.
set -uo pipefail
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" | tee "$output"
status=${PIPESTATUS[0]}
if [ "$status" -eq 0 ] && grep -q '^\[  SKIPPED \] [0-9]* tests\?, listed below' "$output"; then
  exit 77
fi
exit "$status"
