#!/usr/bin/env bash
# Builds Orlune and its tests with sanitizers, each in a build folder of its own, and runs them:
#
#   ./scripts/test-sanitizers.sh [address|thread|all]     (default: all)
#
#   address  the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer
#            (leak checking on), in build-asan
#   thread   the tests that run the audio path on one thread while another changes presets and
#            state or opens and closes the editor, under ThreadSanitizer, in build-tsan
#
# Any sanitizer report fails the run. Suppressions, for third-party code only, are in
# tests/sanitizers/. Both builds are RelWithDebInfo without benchmarks.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${ORLUNE_JOBS:-$(nproc)}"
which="${1:-all}"

# Runs a command and reports how long it took.
timed() {
    local label="$1"
    shift
    local start=$SECONDS
    "$@"
    echo "== $label: $((SECONDS - start)) s"
}

# RelWithDebInfo at -O1: sanitizer builds compile JUCE once more, and -O1 keeps that quick while
# still inlining enough for the tests to run fast.
configure() {
    cmake -S "$root" -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLUNE_SANITIZER="$2" -DORLUNE_BUILD_BENCHMARKS=OFF \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG"
}

# JUCE opens the X11 client libraries with dlopen and closes them again at shutdown; what those
# libraries keep in their own globals then looks leaked to LeakSanitizer, which can no longer see
# their memory. Loading them up front keeps them mapped until the process ends, so the tests that
# open windows are checked for leaks like all others.
x11ClientLibraries() {
    local libraries=() name path
    for name in libX11.so.6 libXext.so.6 libXcursor.so.1 libXinerama.so.1 libXrender.so.1 libXrandr.so.2 libXss.so.1; do
        path="$(/sbin/ldconfig -p | awk -v n="$name" '$1 == n { print $NF; exit }')"
        [ -n "$path" ] && libraries+=("$path")
    done
    echo "${libraries[*]}"
}

address() {
    local build="$root/build-asan"
    configure "$build" address,undefined
    timed "AddressSanitizer build" cmake --build "$build" --parallel "$jobs"

    # verify_asan_link_order=0: the preloaded libraries come before the sanitizer runtime.
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:verify_asan_link_order=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/sanitizers/ubsan.supp"
    LD_PRELOAD="$(x11ClientLibraries)" timed "AddressSanitizer tests" \
        ctest --test-dir "$build" --output-on-failure --parallel "$jobs"
}

thread() {
    local build="$root/build-tsan"
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
    configure "$build" thread
    timed "ThreadSanitizer build" cmake --build "$build" --target orlune_tests --parallel "$jobs"
    timed "ThreadSanitizer tests" ctest --test-dir "$build" --output-on-failure --parallel "$jobs" \
        --tests-regex '^(RealtimeSafety|AllocationCounter)\.|^orlune_display_tests$'
}

case "$which" in
    address) address ;;
    thread) thread ;;
    all) address; thread ;;
    *) echo "usage: $0 [address|thread|all]" >&2; exit 2 ;;
esac
