#!/usr/bin/env bash
# Builds Orlune with its tests and runs the whole test suite.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORLUNE_BUILD_DIR:-$root/build}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "$@"
