#!/usr/bin/env bash
# Runs every test: the C++ core, its tool and unit tests under ctest; the Rust
# workspace's tests, doc-tests included; clippy and rustfmt; the build
# script's checks; the packed crate's build; and, when clang is at hand, a
# short run of each fuzz target.
#
# The compiler comes from CXX and CXXFLAGS, for CMake and cargo alike:
#   CXX=clang++ CXXFLAGS=-stdlib=libc++ ./test.sh
# QUARVEL_BUILD_DIR (default build) names the CMake build directory,
# QUARVEL_WERROR=ON turns compiler warnings into errors, and
# QUARVEL_FUZZ_SECONDS (default 60, 0 for none) sets each fuzz run's length.
set -euo pipefail
cd "$(dirname "$0")"

build=${QUARVEL_BUILD_DIR:-build}
jobs=$(nproc)
werror=${QUARVEL_WERROR:-OFF}
fuzz_seconds=${QUARVEL_FUZZ_SECONDS:-60}

step() { echo "==> $*"; }

step "C++ core, tool and unit tests ($build)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUARVEL_WERROR="$werror"
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs"

step "Rust workspace"
cargo test --workspace
cargo clippy --workspace --all-targets -- -D warnings
cargo fmt --all --check

step "Build script"
bash tests/build/run.sh

step "Packed crate"
cargo package -p quarvel-derive --allow-dirty --quiet

if [[ $fuzz_seconds != 0 ]] && command -v clang++ >/dev/null; then
  step "Fuzzing under ASan and UBSan, ${fuzz_seconds} s per target"
  CXX=clang++ CXXFLAGS= JOBS=$jobs fuzz/run.sh "$build-fuzz" "$fuzz_seconds"
fi
