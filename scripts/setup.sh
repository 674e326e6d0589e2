#!/usr/bin/env bash
# One command on a fresh Debian machine: installs the dependencies, builds Orlune (Release),
# installs the VST3 and LV2 plug-ins for the current user, renders a short demo through the
# processor and says where everything went.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORLUNE_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)"

artefacts="$build/Orlune_artefacts/Release"
vst3_dir="$HOME/.vst3"
lv2_dir="$HOME/.lv2"
mkdir -p "$vst3_dir" "$lv2_dir"
rm -rf "$vst3_dir/Orlune.vst3" "$lv2_dir/Orlune.lv2"
cp -R "$artefacts/VST3/Orlune.vst3" "$vst3_dir/"
cp -R "$artefacts/LV2/Orlune.lv2" "$lv2_dir/"

# A drum groove synthesised by orlune-render itself, played through the "Punchy Drums" preset.
demo="$build/demo/orlune-demo.wav"
"$build/tools/render/orlune-render" --demo "$demo"

echo
echo "Installed the VST3 plug-in: $vst3_dir/Orlune.vst3"
echo "Installed the LV2 plug-in:  $lv2_dir/Orlune.lv2"
echo "Standalone app:             $artefacts/Standalone/Orlune"
echo "Demo render:                $demo"
echo "Its dry input:              ${demo%.wav}-dry.wav"
echo "Render your own files:      $build/tools/render/orlune-render IN.wav OUT.wav --preset \"Punchy Drums\""
