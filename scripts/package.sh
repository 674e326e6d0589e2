#!/usr/bin/env bash
# Builds the Debian package: build/orlune_<version>_<architecture>.deb, everything under /usr, its
# dependencies found by dpkg-shlibdeps. Fails naming the build dependencies that are missing.
# Reuses the Release build in build/ that ./scripts/test.sh and ./scripts/setup.sh make, building
# only what is missing of the plug-ins and programs the package holds.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORLUNE_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh" --check

# The package has the system layout; a user install from the same build folder sets other
# plug-in folders.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORLUNE_VST3_INSTALL_DIR=lib/vst3 -DORLUNE_LV2_INSTALL_DIR=lib/lv2
cmake --build "$build" --target Orlune_All orlune-render --parallel "$(nproc)"
cpack --config "$build/CPackConfig.cmake" -B "$build"
