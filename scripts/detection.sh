#!/usr/bin/env bash
# Measures how well the engine hears hits: places every kick, snare, tom and hi-hat one-shot of
# Debian's hydrogen-drumkits at known positions (alone, in grooves, as 16th hats, as flams and
# over a synthesized bed) at 44.1 and 48 kHz, adds sustained synthetic material, and prints a
# Markdown table for the old transient-core rule and the hit detector. Takes about a minute.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORLUNE_BUILD_DIR:-$root/build}"
kits=/usr/share/hydrogen/data/drumkits

missing=()
for package in hydrogen-drumkits libsndfile1-dev; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" --target orlune-detection --parallel "$(nproc)"
"$build/tools/detection/orlune-detection" "$kits"
