#!/usr/bin/env bash
# Runs each fuzz target for SECONDS (default 60) on the seed corpus made from
# the test inputs, both at once, and fails when either finds a crash, a leak,
# a hang or a failed check.
#
# usage: fuzz/run.sh BUILD_DIR [SECONDS]
#
# BUILD_DIR is a CMake build with the fuzz targets (QUARVEL_FUZZ, on by
# default with a clang that has libFuzzer); when it does not exist yet it is
# configured with clang++. The targets are built there first. Inputs found
# along the way stay in BUILD_DIR/fuzz-corpus for the next run; a failing
# input is written to BUILD_DIR/fuzz-artifacts.
set -euo pipefail

if (($# < 1 || $# > 2)); then
  echo "usage: $0 BUILD_DIR [SECONDS]" >&2
  exit 2
fi
build=$1
seconds=${2:-60}
repo=$(cd "$(dirname "$0")/.." && pwd)

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  CXX=${CXX:-clang++} cmake -S "$repo" -B "$build" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARVEL_FUZZ=ON >/dev/null
fi
if ! grep -q '^QUARVEL_FUZZ:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "$0: $build is not configured with QUARVEL_FUZZ=ON (it needs clang)" >&2
  exit 2
fi
cmake --build "$build" -j"${JOBS:-4}" --target quarvel_fuzz_expand \
  quarvel_fuzz_wire quarvel_fuzz_wire_seeds >/dev/null

corpus=$build/fuzz-corpus
artifacts=$build/fuzz-artifacts
logs=$build/fuzz-logs
rm -rf "$corpus/expand-seeds" "$corpus/wire-seeds"
mkdir -p "$corpus/expand" "$corpus/wire" "$artifacts" "$logs"
python3 "$repo/fuzz/make_corpus.py" "$repo" "$corpus/expand-seeds"
"$build/fuzz/quarvel_fuzz_wire_seeds" "$corpus/expand-seeds" "$corpus/wire-seeds"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# run_target NAME EXTRA_OPTIONS...: runs one target in the background.
run_target() {
  local name=$1
  shift
  "$build/fuzz/quarvel_fuzz_$name" -max_total_time="$seconds" -timeout=10 \
    -max_len=8192 -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
    "$@" "$corpus/$name" "$corpus/$name-seeds" "$repo/fuzz/regressions/$name" \
    >"$logs/$name.log" 2>&1
}

run_target expand -dict="$repo/fuzz/rust.dict" &
expand_pid=$!
run_target wire &
wire_pid=$!

failed=0
for name in expand wire; do
  pid_var=${name}_pid
  if wait "${!pid_var}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$name.log" |
      grep -o '[0-9]*$' || echo '?')
    echo "fuzz $name: no failure in $runs runs ($((seconds))s)"
  else
    failed=1
    echo "FAIL fuzz $name (log: $logs/$name.log):"
    grep -E 'ERROR|fuzz check failed|SUMMARY|Test unit written|runtime error' \
      "$logs/$name.log" | head -20 | sed 's/^/    /'
    echo "    Once fixed, add the input to fuzz/regressions/$name/."
  fi
done
exit "$failed"
