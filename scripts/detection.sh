#!/usr/bin/env bash
# Measures how well the engine hears hits: places the kick, snare, tom and hi-hat one-shots of
# recorded drums from Debian packages at known positions (alone, in grooves, as 8th and 16th hats,
# as flams, with ghost notes, over a bass line and a bed) at 0, -12 and -24 dBFS, adds sustained
# synthetic material, and prints Markdown tables: the sources the detector was tuned on beside the
# held-out ones, the sensitivity curve and the focus matrix. Takes a minute or two.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORLUNE_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh" --detection

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" --target orlune-detection --parallel "$(nproc)"
"$build/tools/detection/orlune-detection"
