#!/usr/bin/env bash
# Checks how the build script drives the C++ toolchain: cargo's job limit,
# the user's options reaching every compile, compiler warnings reaching the
# user, the C++ standard library on the link line, the sources compiling as
# one unit, and the one error for a compiler that cannot build the core.
#
# Builds in a target directory of its own. The caller's CXX and CXXFLAGS
# pick the real compiler and its options (CXX=clang++
# CXXFLAGS=-stdlib=libc++ tests/build/run.sh), and -O0 keeps the rebuilds
# of the core short.
set -euo pipefail
cd "$(dirname "$0")/../.."

work=$(mktemp -d "${TMPDIR:-/tmp}/quarvel-build-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
export CARGO_TARGET_DIR=$work/target

real_cxx=${CXX:-c++}
base_flags="${CXXFLAGS:-} -O0"
host=$(rustc -vV | sed -n 's/^host: //p')
host_underscored=${host//-/_}
for name in CXX CXXFLAGS CXXSTDLIB; do
  unset "$name" "HOST_$name" "TARGET_$name" "${name}_$host_underscored"
done
# Names with dashes cannot be unset by bash itself.
clean_env=(env -u "CXX_$host" -u "CXXFLAGS_$host" -u "CXXSTDLIB_$host")

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
# expect WHAT ACTUAL EXPECTED
expect() {
  if [[ $2 == "$3" ]]; then
    pass "$1: $2"
  else
    fail "$1: got '$2', expected '$3'"
  fi
}

# The wrapper runs the real compiler, then logs its start and end time in
# nanoseconds and its arguments, and after each successful compile of a
# bundle of core sources prints a line that the build must pass on as a
# warning.
wrapper=$work/cxx
compiles=$work/compiles.log
cat >"$wrapper" <<EOF
#!/usr/bin/env bash
start=\$(date +%s%N)
status=0
$(printf '%q' "$real_cxx") "\$@" || status=\$?
echo "\$start \$(date +%s%N) \$*" >>$(printf '%q' "$compiles")
if [[ \$status == 0 && " \$* " == *"/obj/"*".cc "* ]]; then
  echo "quarvel-wrapper-note" >&2
fi
exit \$status
EOF
chmod +x "$wrapper"

# overlapping_compiles LOG: how many compiles started before an earlier one
# had ended.
overlapping_compiles() {
  sort -n "$1" | awk '$1 < end { n++ } $2 > end { end = $2 } END { print n + 0 }'
}

# link_libs LOG: the libraries on the rustc command line of the crate.
link_libs() {
  grep -E "Running .*--crate-name quarvel_derive " "$1" | grep -oE " -l [^ ]+" |
    sed 's/^ -l //' | sort | tr '\n' ' '
}

build() {
  "${clean_env[@]}" cargo build -p quarvel-derive "$@"
}

sources=$(find cpp -name '*.cc' | sort)

# bundled_sources: the sources that the generated bundles include, one line
# each, sorted.
bundles() { ls "$CARGO_TARGET_DIR"/debug/build/quarvel-derive-*/out/obj/*.cc; }
bundled_sources() {
  bundles | xargs sed -n 's/^#include "\(.*\)"$/cpp\/\1/p' | sort
}
default_stdlib=stdc++
if [[ " $base_flags " == *" -stdlib=libc++ "* ]]; then
  default_stdlib=c++
fi

echo "== one job: cargo build -j1"
log=$work/one-job.log
if ! CXX=$wrapper CXXFLAGS="$base_flags -DQUARVEL_PROBE_FLAG" build -j1 -vv >"$log" 2>&1; then
  tail -40 "$log" >&2
  fail "the -j1 build failed"
fi
if [[ $(bundled_sources) == "$sources" ]]; then
  pass "the bundles include every core source once"
else
  fail "the bundles include $(bundled_sources | tr '\n' ' '), expected each of $(echo $sources)"
fi
bundle_count=$(bundles | wc -l)
expect "bundles compiled" "$(grep -c "/obj/.*\.cc " "$compiles" || true)" "$bundle_count"
expect "-j1: compiles that overlap another" "$(overlapping_compiles "$compiles")" 0
expect "compiles without CXXFLAGS" "$(grep -vc -- "-DQUARVEL_PROBE_FLAG" "$compiles" || true)" 0
unwarned=0
for bundle in $(bundles); do
  grep -qE "^warning: quarvel-derive@[^:]*: $bundle: quarvel-wrapper-note$" "$log" ||
    unwarned=$((unwarned + 1))
done
expect "bundles whose compiler output is not shown as a warning" "$unwarned" 0
expect "default link libraries" "$(link_libs "$log")" "dylib=$default_stdlib static=quarvel_core "

# Sources share a unit only in some bundles, and which ones follow their
# sizes: names private to two sources must not clash in any grouping.
echo "== every source in one unit"
all_sources=$work/all-sources.cc
for source in $sources; do echo "#include \"${source#cpp/}\""; done >"$all_sources"
# shellcheck disable=SC2086 # the options are words
if "$real_cxx" -std=c++20 $base_flags -Icpp -fsyntax-only "$all_sources" 2>"$work/all-sources.log"; then
  pass "all sources compile as one unit"
else
  head -20 "$work/all-sources.log" >&2
  fail "the sources do not compile as one unit"
fi

echo "== no standard library: CXXSTDLIB= (four jobs)"
log=$work/no-stdlib.log
: >"$compiles"
if ! CXX=$wrapper CXXFLAGS="$base_flags" CXXSTDLIB='' build -j4 -vv >"$log" 2>&1; then
  tail -40 "$log" >&2
  fail "the CXXSTDLIB= build failed"
fi
expect "CXXSTDLIB= link libraries" "$(link_libs "$log")" "static=quarvel_core "
# Shows that the overlap count of the -j1 build can see overlaps.
if (($(overlapping_compiles "$compiles") > 0)); then
  pass "-j4 ran compilers side by side"
else
  fail "-j4 never ran two compilers at once"
fi

# unusable NAME PATTERN... -- ASSIGNMENT...: the build with these variables
# fails with the unusable-compiler error exactly once, and its output
# matches every extended regular expression given.
unusable() {
  local name=$1 patterns=()
  shift
  while [[ $1 != -- ]]; do
    patterns+=("$1")
    shift
  done
  shift
  local log=$work/$name.log
  if "${clean_env[@]}" "$@" cargo build -p quarvel-derive >"$log" 2>&1; then
    fail "$name: the build passed"
    return
  fi
  local count
  count=$(grep -c "no usable C++20 compiler" "$log" || true)
  [[ $count == 1 ]] || fail "$name: the error appears $count times"
  for pattern in "${patterns[@]}" \
    "Set CXX to a C\+\+20 compiler and CXXFLAGS to the options it needs" \
    "Tested: g\+\+ 12, and clang 14 with libstdc\+\+ or libc\+\+"; do
    grep -qE -- "$pattern" "$log" || fail "$name: no line matches '$pattern'"
  done
  pass "$name: one error"
}

echo "== compilers that cannot build the core"
nx=/nonexistent
unusable missing_compiler \
  "^ +$nx/c\+\+ -std=c\+\+20 " "compiler from CXX," "cannot run $nx/c\+\+: " \
  -- CXX=$nx/c++
unusable rejected_flag \
  "error: .*-fno-such-flag" "extra options from CXXFLAGS\)" \
  -- CXX="$wrapper" CXXFLAGS="$base_flags -fno-such-flag"
unusable too_old \
  "error: .*concept" \
  -- CXX="$wrapper" CXXFLAGS="$base_flags -std=c++17"
unusable host_compiler \
  "compiler from HOST_CXX," "cannot run $nx/host: " \
  -- CXX=$nx/plain HOST_CXX=$nx/host
unusable target_compiler_underscored \
  "compiler from CXX_$host_underscored," "cannot run $nx/underscored: " \
  -- HOST_CXX=$nx/host "CXX_$host_underscored=$nx/underscored"
unusable target_compiler_as_written \
  "compiler from CXX_$host," "cannot run $nx/as-written: " \
  -- "CXX_$host_underscored=$nx/underscored" "CXX_$host=$nx/as-written"
unusable cross_compiler_ignored_on_host \
  "compiler from CXX," "cannot run $nx/plain: " \
  -- CXX=$nx/plain TARGET_CXX=$nx/target
unusable host_flags \
  "^ +$nx/c\+\+ -std=c\+\+20 .* -Icpp -DHOST$" "extra options from HOST_CXXFLAGS\)" \
  -- CXX=$nx/c++ CXXFLAGS=-DPLAIN HOST_CXXFLAGS=-DHOST

if ((failures > 0)); then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "all build checks passed"
