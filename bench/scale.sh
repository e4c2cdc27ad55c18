#!/usr/bin/env bash
# Scaling benchmark of the core: runs `quarvel-expand` over generated structs
# and enums of growing size and prints wall time, peak memory and output size
# per input, so that a regression in time or memory shows in numbers. Run by
# hand; not part of CI.
#
# usage: bench/scale.sh [QUARVEL_EXPAND]
# environment (defaults):
#   GEN=../shared/bench/gen_scale.py   the input generator
#   STRUCT_SIZES="1000 10000"          fields per struct
#   ENUM_SIZES="600 2000"              variants per enum
#   DERIVES="TryFromBytes most_traits" the macros to run
#   REPS=3                             runs per input; the median is printed
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
EXPAND=${1:-$HERE/../build/quarvel-expand}
GEN=${GEN:-$HERE/../../shared/bench/gen_scale.py}
STRUCT_SIZES=${STRUCT_SIZES:-1000 10000}
ENUM_SIZES=${ENUM_SIZES:-600 2000}
DERIVES=${DERIVES:-TryFromBytes most_traits}
REPS=${REPS:-3}

[[ -x $EXPAND ]] || { echo "no quarvel-expand at $EXPAND" >&2; exit 2; }
[[ -f $GEN ]] || { echo "no input generator at $GEN" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/quarvel-scale.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# One run: prints "SECONDS PEAK_KB OUTPUT_BYTES".
measure() {
  local derive=$1 input=$2
  /usr/bin/time -f '%e %M' -o "$WORK/time" \
    "$EXPAND" "$derive" "$input" >"$WORK/out"
  echo "$(cat "$WORK/time") $(stat -c %s "$WORK/out")"
}

printf '%-8s %6s %-14s %8s %9s %9s %7s\n' \
  kind n derive seconds peak_MB out_MB peak/out
for kind in struct enum; do
  if [[ $kind == struct ]]; then sizes=$STRUCT_SIZES; else sizes=$ENUM_SIZES; fi
  for n in $sizes; do
    python3 "$GEN" "$kind" "$n" >"$WORK/input.rs"
    for derive in $DERIVES; do
      : >"$WORK/runs"
      for _ in $(seq "$REPS"); do measure "$derive" "$WORK/input.rs" >>"$WORK/runs"; done
      secs=$(cut -d' ' -f1 "$WORK/runs" | median)
      peak_kb=$(cut -d' ' -f2 "$WORK/runs" | median)
      out_b=$(cut -d' ' -f3 "$WORK/runs" | head -1)
      awk -v k="$kind" -v n="$n" -v d="$derive" -v s="$secs" -v p="$peak_kb" \
        -v o="$out_b" 'BEGIN {
          printf "%-8s %6d %-14s %8.2f %9.1f %9.1f %7.1f\n",
            k, n, d, s, p / 1024, o / 1048576, (p * 1024) / o }'
    done
  done
done
