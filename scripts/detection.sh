#!/usr/bin/env bash
# Measures how well the engine hears hits: places every kick, snare, tom and hi-hat one-shot of
# Debian's hydrogen-drumkits at known positions (alone, in grooves, as 16th hats, as flams and
# over a synthesized bed) at 44.1 and 48 kHz, adds sustained synthetic material, and prints a
# Markdown table for the old transient-core rule and the hit detector. Takes about a minute.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORLUNE_BUILD_DIR:-$root/build}"
kits=/usr/share/hydrogen/data/drumkits

"$root/scripts/install-deps.sh" --detection

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" --target orlune-detection --parallel "$(nproc)"
"$build/tools/detection/orlune-detection" "$kits"
