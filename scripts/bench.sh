#!/usr/bin/env bash
# Builds the Release configuration and runs the benchmarks: the transient generators, the signal
# path stages and the whole processor with every factory preset, at 48 kHz in 512-sample blocks.
# Extra arguments go to the benchmark program, for example --benchmark_filter=Processor or
# --benchmark_repetitions=5.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORLUNE_BUILD_DIR:-$root/build}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORLUNE_BUILD_BENCHMARKS=ON
cmake --build "$build" --target orlune_bench --parallel "$(nproc)"
"$build/bench/orlune_bench" "$@"
