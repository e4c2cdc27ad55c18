#!/usr/bin/env bash
# What rustc pays for our output alone, without any macro call: the benchmark
# items with our expansion pasted in as source text (`pasted`), timed in the
# same rounds as the shared benchmark's rows none, clone, floor and ours and
# with the same rustc flags. Rows of our own:
#   call      clone with no copy of the input: a derive call's fixed cost;
#   pasted    the items, each followed by its expansion as source text;
#   stripped  the same inside `#[cfg(any())]`, as floor's output is: lexed
#             and parsed, then dropped;
#   lexed     the same inside a macro call that drops it: lexed only.
# pasted parses its text in `parse_crate`, the macro rows inside
# `expand_crate`, so a second table counts both passes. floor pays neither
# the expansion of our output nor the collection and resolution of what it
# defines (pasted - stripped); a macro that hands rustc its tokens pays no
# lexing, so `call + pasted - lexing` is the least any derive emitting this
# output can cost. Run by hand; not part of CI.
#
# usage: bench/pasted.sh [QUARVEL_EXPAND]   (from the project root)
# environment (defaults): DERIVE=Immutable ITEMS=2000 REPS=7 SEED=1
#   KINDS=struct,generic,tuple,enum,union KEEP=0 EXTRA_RUSTC_FLAGS=
#   SHARED=../shared/bench (its gen.py and macros/floor)
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/.." && pwd)
EXPAND=$(realpath "${1:-$ROOT/build/quarvel-expand}")
SHARED=$(realpath "${SHARED:-$ROOT/../shared/bench}")
DERIVE=${DERIVE:-Immutable}
ITEMS=${ITEMS:-2000}
REPS=${REPS:-7}
SEED=${SEED:-1}
KINDS=${KINDS:-struct,generic,tuple,enum,union}
KEEP=${KEEP:-0}
CONFIGS="none call clone floor ours pasted stripped lexed"

[[ -x $EXPAND ]] || { echo "no quarvel-expand at $EXPAND" >&2; exit 2; }
[[ -f $SHARED/gen.py ]] || { echo "no gen.py under $SHARED" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/quarvel-pasted.XXXXXX")
cleanup() { if [[ $KEEP == 1 ]]; then echo "kept $WORK"; else rm -rf "$WORK"; fi; }
trap cleanup EXIT
export CARGO_TARGET_DIR=$WORK/target RUSTC_BOOTSTRAP=1
cp -r "$SHARED/macros/floor" "$WORK/"

gen() { python3 "$SHARED/gen.py" -n "$ITEMS" --seed "$SEED" --kinds "$KINDS" "$@"; }

# make_crate NAME [DEPENDENCY_LINES]: bench-NAME with the shared benchmark's profile
make_crate() {
  mkdir -p "$WORK/bench-$1/src"
  cat >"$WORK/bench-$1/Cargo.toml" <<EOF
[package]
name = "bench-$1"
version = "0.0.0"
edition = "2021"
publish = false

[dependencies]
${2:-}

[workspace]

[profile.release.build-override]
opt-level = 3
codegen-units = 16
EOF
}

RUNTIME="quarvel = { path = \"$ROOT/tests/runtime\" }"
make_crate none
make_crate call 'floor = { path = "../floor" }'
make_crate clone 'floor = { path = "../floor" }'
make_crate floor 'floor = { path = "../floor" }'
make_crate ours "quarvel-derive = { path = \"$ROOT\" }"$'\n'"$RUNTIME"
make_crate pasted "$RUNTIME"
make_crate stripped "$RUNTIME"
make_crate lexed
gen --derive '' -o "$WORK/bench-none/src/lib.rs"
gen --derive floor::Bench -o "$WORK/bench-call/src/lib.rs"
gen --derive floor::Bench -o "$WORK/bench-clone/src/lib.rs"
gen --derive floor::Bench -o "$WORK/bench-floor/src/lib.rs"
gen --derive "quarvel_derive::$DERIVE" -o "$WORK/bench-ours/src/lib.rs"

# each item as the derive sees it (derive attribute removed, helper attribute
# kept) is expanded by quarvel-expand; pasted, stripped and lexed hold the
# items without derive or helper attribute, each followed by its expansion
gen --derive '' -o "$WORK/derive-input.rs"
gen --derive '' --helper '' -o "$WORK/items.rs"
python3 - "$EXPAND" "$DERIVE" "$WORK" <<'EOF'
import concurrent.futures, subprocess, sys
expand, derive, work = sys.argv[1:]
def chunks(path):  # header, then one item per blank-line-separated chunk
    return open(f"{work}/{path}").read().rstrip("\n").split("\n\n")
def expansion(item):
    return subprocess.run([expand, derive], input=item, capture_output=True,
                          text=True, check=True).stdout
inputs, items = chunks("derive-input.rs"), chunks("items.rs")
with concurrent.futures.ThreadPoolExecutor(4) as pool:
    outputs = list(pool.map(expansion, inputs[1:]))
wraps = {"pasted": "{}", "stripped": "#[cfg(any())] const _: () = {{ {} }};",
         "lexed": "drop_tokens! {{ {} }}"}
for crate, wrap in wraps.items():
    with open(f"{work}/bench-{crate}/src/lib.rs", "w") as f:
        f.write(items[0] + "\n\n")
        if crate == "lexed":
            f.write("macro_rules! drop_tokens { ($($t:tt)*) => {}; }\n\n")
        for item, out in zip(items[1:], outputs):
            f.write(item + "\n" + wrap.format(out) + "\n")
EOF

# build NAME LOG [RUSTC_FLAGS...]: rebuild bench-NAME, output to LOG; call is
# clone with no copy of the input: a derive call's fixed cost
build() {
  local name=$1 log=$2 mode=walk k=${FLOOR_K:-1}
  shift 2
  if [[ $name == clone || $name == call ]]; then mode=clone; fi
  if [[ $name == call ]]; then k=0; fi
  touch "$WORK/bench-$name/src/lib.rs"
  (cd "$WORK/bench-$name" && FLOOR_MODE=$mode FLOOR_K=$k cargo rustc --release --lib --offline -- \
    ${EXTRA_RUSTC_FLAGS:-} "$@") >"$log" 2>&1
}
pass_time() { sed -n "s/.*\"pass\":\"$2\",\"time\":\([0-9.e+-]*\).*/\1/p" "$1" | head -1; }
out_bytes() {  # derive output bytes over all items, from -Z macro-stats
  awk '$1 != "macro-stats" { next }
      wrapped { wrapped = 0; gsub("_", "", $5); s += $5; next }
      $2 ~ /^#\[derive\(/ { if (NF < 7) wrapped = 1; else { gsub("_", "", $6); s += $6 } }
      END { print s + 0 }' "$1"
}

# floor sized to our output, as the shared benchmark does it
echo "== building, and sizing floor to our output" >&2
build ours "$WORK/ours.stats.log" -Z no-analysis -Z macro-stats || true
ours_bytes=$(out_bytes "$WORK/ours.stats.log")
FLOOR_K=0 build floor "$WORK/floor.k0.log" -Z no-analysis -Z macro-stats || true
FLOOR_K=1 build floor "$WORK/floor.k1.log" -Z no-analysis -Z macro-stats || true
FLOOR_K=$(awk -v r="$ours_bytes" -v b0="$(out_bytes "$WORK/floor.k0.log")" \
  -v b1="$(out_bytes "$WORK/floor.k1.log")" \
  'BEGIN { k = (r - b0) / (b1 - b0); printf "%.3f", (k > 0 ? k : 0) }')
export FLOOR_K

# pasted must be ours after expansion: the same expanded crate but for the
# helper attributes, and the same errors, if any, from resolution
for c in ours pasted; do
  (cd "$WORK/bench-$c" && cargo rustc --release --lib --offline -q -- ${EXTRA_RUSTC_FLAGS:-} \
    -Z unpretty=expanded) 2>/dev/null | grep -v '^ *#\[quarvel(' >"$WORK/$c.expanded" || true
  build "$c" "$WORK/$c.first.log" -Z no-analysis || true
  grep '^error' "$WORK/$c.first.log" | sort | uniq -c >"$WORK/$c.errors" || true
done
if ! cmp -s "$WORK/ours.expanded" "$WORK/pasted.expanded" ||
  ! cmp -s "$WORK/ours.errors" "$WORK/pasted.errors"; then
  echo "warning: pasted differs from ours after expansion (KEEP=1 to see $WORK)" >&2
fi

echo "== timing expand_crate: 1 warm-up round and $REPS rounds of: $CONFIGS" >&2
for rep in $(seq 0 "$REPS"); do
  for c in $CONFIGS; do
    log=$WORK/$c.time.$rep.log
    build "$c" "$log" -Z no-analysis -Z time-passes -Z time-passes-format=json || true
    t=$(pass_time "$log" expand_crate) p=$(pass_time "$log" parse_crate)
    [[ -n $t && -n $p ]] || { echo "no pass times for $c:" >&2; tail -20 "$log" >&2; exit 1; }
    if [[ $rep != 0 ]]; then
      echo "$t" >>"$WORK/$c.expand"
      echo "$p" >>"$WORK/$c.parse"
      echo "$t + $p" | bc -l >>"$WORK/$c.parse+expand"
    fi
  done
done

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "$DERIVE: $ITEMS items (seed $SEED, kinds $KINDS), $REPS rounds, FLOOR_K=$FLOOR_K," \
  "our output $((ours_bytes / ITEMS)) B/item"
for pass in expand parse+expand; do
  declare -A MED=()
  for c in $CONFIGS; do MED[$c]=$(median "$WORK/$c.$pass"); done
  echo
  printf '%-14s %9s %9s %9s %9s %12s\n' "$pass" median_ms min_ms max_ms net_ms net_us/item
  for c in $CONFIGS; do
    sort -g "$WORK/$c.$pass" | awk -v c="$c" -v m="${MED[$c]}" -v z="${MED[none]}" -v n="$ITEMS" \
      '{ v[NR] = $1 } END { printf "%-14s %9.1f %9.1f %9.1f %9.1f %12.1f\n",
        c, m * 1e3, v[1] * 1e3, v[NR] * 1e3, (m - z) * 1e3, (m - z) * 1e6 / n }'
  done
  for pair in "pasted floor" "pasted clone" "ours pasted" "ours floor" "ours clone" "pasted stripped"; do
    set -- $pair
    awk -v a="${MED[$1]}" -v b="${MED[$2]}" -v z="${MED[none]}" -v l="$1/$2" \
      'BEGIN { printf "%-14s %6.2f   net %6.2f\n", l, a / b, (a - z) / (b - z) }'
  done
done

# the least a derive call with our output can cost rustc, two ways: the call
# and the parse of its output from tokens (clone), plus rustc's work on the
# parsed output (pasted - stripped); or the call's fixed cost plus pasted
# without the lexing of its text
lex=$(echo "$(median "$WORK/lexed.parse") - $(median "$WORK/none.parse")" | bc -l)
bound() {
  awk -v l="$1" -v b="$2" -v f="${MED[floor]}" -v o="${MED[ours]}" -v z="${MED[none]}" -v n="$ITEMS" 'BEGIN {
    printf "\nbound = %s (parse+expand): %.1f ms, net %.1f us/item\n", l, b * 1e3, (b - z) * 1e6 / n
    printf "bound/floor %6.2f   net %6.2f\nours/bound  %6.2f   net %6.2f\n",
      b / f, (b - z) / (f - z), o / b, (o - z) / (b - z) }'
}
echo
echo "lexing our output (lexed's parse_crate - none's): $(echo "$lex * 1000" | bc -l | xargs printf %.1f) ms"
bound "clone + pasted - stripped" "$(echo "${MED[clone]} + ${MED[pasted]} - ${MED[stripped]}" | bc -l)"
bound "call + pasted - lexing - none" "$(echo "${MED[call]} + ${MED[pasted]} - $lex - ${MED[none]}" | bc -l)"
