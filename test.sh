#!/usr/bin/env bash
# Builds the C++ core, its tool and tests, runs them under ctest, then runs
# the Rust workspace's tests.
set -euo pipefail
cd "$(dirname "$0")"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
cargo test --workspace
