#!/usr/bin/env bash
# Builds the Release configuration and runs the benchmarks: the transient generators, the signal
# path stages and the whole processor with every factory preset, at 48 kHz in 512-sample blocks.
# Extra arguments go to the benchmark program, for example --benchmark_filter=Processor or
# --benchmark_repetitions=5.
#
# --peer instead hosts the built VST3 beside Calf's Transient Designer LV2 (Debian's calf-plugins,
# installed by ./scripts/install-deps.sh --bench) and prints both plug-ins' time per stereo frame and
# their ratio for every factory preset; extra arguments go to it, for example --rounds 25.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORLUNE_BUILD_DIR:-$root/build}"
target=orlune_bench
program="$build/bench/orlune_bench"
if [ "${1:-}" = "--peer" ]; then
    shift
    target=orlune_peer_bench
    program="$build/bench/peer/orlune_peer_bench"
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORLUNE_BUILD_BENCHMARKS=ON
cmake --build "$build" --target "$target" --parallel "$(nproc)"
"$program" "$@"
