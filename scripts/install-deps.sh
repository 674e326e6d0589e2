#!/usr/bin/env bash
# Installs every package needed to build, test, benchmark and package Orlune on Debian bookworm.
# With --check it installs nothing: it names the packages that are missing and fails if any is.
# With --bench it also installs the peer plug-in that ./scripts/bench.sh --peer measures against,
# and with --detection the drum samples and sound-file library ./scripts/detection.sh uses; nothing
# else (builds, tests, CI, packaging) needs them.
set -euo pipefail

check=false
bench=false
detection=false
for argument in "$@"; do
    case "$argument" in
        --check) check=true ;;
        --bench) bench=true ;;
        --detection) detection=true ;;
        *) echo "Unknown option: $argument (use --check, --bench and/or --detection)" >&2; exit 2 ;;
    esac
done

packages=(
    build-essential cmake pkg-config git file
    juce-modules-source lv2-dev
    libasound2-dev libjack-jackd2-dev
    libfreetype-dev libfontconfig1-dev
    libx11-dev libxcomposite-dev libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libxrender-dev
    libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev clang-format
    xvfb xauth twm x11-utils
)

# Benchmark only: the peer transient designer (Calf's, LV2) hosted beside Orlune.
bench_packages=(calf-plugins)
if $bench; then
    packages+=("${bench_packages[@]}")
fi

# Hit-detection measurement only: the drum one-shots it places (tuned on Hydrogen's kits and LMMS's
# samples; Sonic Pi's and exadrums' samples, the Red Zeppelin SoundFont and FluidR3's General MIDI
# drums held out) and the library that reads them.
detection_packages=(hydrogen-drumkits hydrogen-data lmms-common sonic-pi-samples exadrums avldrums.lv2-soundfont
    fluid-soundfont-gm libsndfile1-dev)
if $detection; then
    packages+=("${detection_packages[@]}")
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "All build dependencies are installed."
    exit 0
fi

if $check; then
    echo "Missing build dependencies: ${missing[*]} (install them with ./scripts/install-deps.sh)" >&2
    exit 1
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
