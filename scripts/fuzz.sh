#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) in their own
# build folder and runs each for the given number of seconds (default 60):
#
#   ./scripts/fuzz.sh [SECONDS]
#
# Each fuzzer starts from the corpus in tests/fuzz/corpus/<target> (read only) and writes the new
# inputs it finds to <build>/fuzz-corpus/<target>. An input that breaks a check or crashes is saved
# to <build>/fuzz-artifacts/<target>/ and the script fails (remove a folder's findings once dealt
# with). To keep a found input, minimise it (<fuzzer> -minimize_crash=1 or -merge=1) and copy it
# into tests/fuzz/corpus/<target>: every normal test run replays that corpus. Inputs are limited to 16 KiB for speed; the larger crafted
# inputs of the corpus are replayed whole by the tests.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORLUNE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
jobs="${ORLUNE_JOBS:-$(nproc)}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORLUNE_BUILD_FUZZERS=ON -DORLUNE_BUILD_BENCHMARKS=OFF
cmake --build "$build" --target orlune_fuzz_state orlune_fuzz_preset --parallel "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/sanitizers/ubsan.supp"

# Each fuzzer runs in a child process that is restarted after a failure (-fork=1 with
# -ignore_crashes=1), so one finding does not end the run; every finding is saved and listed.
status=0
for target in state preset; do
    corpus="$build/fuzz-corpus/$target"
    artifacts="$build/fuzz-artifacts/$target/"
    mkdir -p "$corpus" "$artifacts"

    echo "== Fuzzing $target for $seconds s"
    "$build/tests/fuzz/orlune_fuzz_$target" -fork=1 -ignore_crashes=1 -max_total_time="$seconds" -max_len=16384 \
        -timeout=10 -rss_limit_mb=4096 -dict="$root/tests/fuzz/$target.dict" -artifact_prefix="$artifacts" \
        "$corpus" "$root/tests/fuzz/corpus/$target" || status=1

    findings=$(find "$artifacts" -type f | wc -l)
    echo "== $target: $(find "$corpus" -type f | wc -l) inputs in the working corpus, $findings findings in $artifacts"
    [ "$findings" -eq 0 ] || status=1
done

exit $status
