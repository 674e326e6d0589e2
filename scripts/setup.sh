#!/usr/bin/env bash
# One command on a fresh Debian machine: installs the dependencies, builds Orlune (Release),
# installs it through the project's install rules, renders a short demo through the processor and
# says where everything went.
#
#   ./scripts/setup.sh                        for the current user: the plug-ins into ~/.vst3 and
#                                             ~/.lv2, the programs, launcher and README under ~/.local
#   ./scripts/setup.sh --system               for every user, under /usr/local (through sudo)
#   ./scripts/setup.sh --uninstall [--system] removes that install again
#
# The list of installed files is kept in <prefix>/share/orlune/install_manifest.txt. An uninstall
# removes exactly those files, then the plug-in bundle and documentation folders once empty; a new
# install first removes the previous one, so nothing of an older version stays behind.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORLUNE_BUILD_DIR:-$root/build}"

system=false
uninstall=false
for argument in "$@"; do
    case "$argument" in
        --system) system=true ;;
        --uninstall) uninstall=true ;;
        *) echo "usage: $0 [--system] [--uninstall]" >&2; exit 2 ;;
    esac
done

# Plug-in folders are relative to the prefix unless absolute, as in the install rules.
if $system; then
    prefix=/usr/local
    vst3_dir=lib/vst3
    lv2_dir=lib/lv2
    as_owner=()
    [ "$(id -u)" -eq 0 ] || as_owner=(sudo)
else
    prefix="$HOME/.local"
    vst3_dir="$HOME/.vst3"
    lv2_dir="$HOME/.lv2"
    as_owner=()
fi
manifest="$prefix/share/orlune/install_manifest.txt"

# Removes the files the manifest lists, the manifest itself among them, and then the folders that
# belong to Orlune alone once they are empty. Folders shared with other software stay.
remove_install() {
    if [ ! -f "$manifest" ]; then
        echo "Orlune is not installed under $prefix (there is no $manifest); nothing to remove."
        return
    fi

    local files own_dirs file dir
    mapfile -t files < "$manifest"
    mapfile -t own_dirs < <(grep -oE '^.*/(Orlune\.vst3|Orlune\.lv2|doc/orlune|share/orlune)/' "$manifest" | sort -u)

    echo "Removing the Orlune install under $prefix:"
    for file in "${files[@]}"; do
        if [ -e "$file" ] || [ -L "$file" ]; then
            "${as_owner[@]}" rm -f -- "$file"
            echo "  removed $file"
        fi
    done
    for dir in "${own_dirs[@]}"; do
        if [ -d "$dir" ]; then
            "${as_owner[@]}" find "$dir" -depth -type d -empty -delete
        fi
    done
}

if $uninstall; then
    remove_install
    exit 0
fi

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DORLUNE_VST3_INSTALL_DIR="$vst3_dir" -DORLUNE_LV2_INSTALL_DIR="$lv2_dir"
cmake --build "$build" --parallel "$(nproc)"

if [ -f "$manifest" ]; then
    remove_install
fi
"${as_owner[@]}" cmake --install "$build" --prefix "$prefix"
"${as_owner[@]}" mkdir -p "$(dirname "$manifest")"
{ cat "$build/install_manifest.txt"; echo; echo "$manifest"; } | "${as_owner[@]}" tee "$manifest" >/dev/null
# Installed by another owner, the build folder's copy would block the next install's.
"${as_owner[@]}" rm -f "$build/install_manifest.txt"

# A drum groove synthesised by orlune-render itself, played through the "Punchy Drums" preset.
demo="$build/demo/orlune-demo.wav"
"$build/tools/render/orlune-render" --demo "$demo"

[[ "$vst3_dir" = /* ]] || vst3_dir="$prefix/$vst3_dir"
[[ "$lv2_dir" = /* ]] || lv2_dir="$prefix/$lv2_dir"
echo
echo "Installed the VST3 plug-in: $vst3_dir/Orlune.vst3"
echo "Installed the LV2 plug-in:  $lv2_dir/Orlune.lv2"
echo "Standalone app:             $prefix/bin/orlune (and \"Orlune\" in the desktop's menu)"
echo "Renderer:                   $prefix/bin/orlune-render"
echo "Demo render:                $demo"
echo "Its dry input:              ${demo%.wav}-dry.wav"
echo "List of installed files:    $manifest"
echo "Remove it all again with:   $0 --uninstall$($system && echo " --system")"
case ":$PATH:" in
    *":$prefix/bin:"*) ;;
    *) echo "Note: $prefix/bin is not on your PATH yet (Debian's ~/.profile adds ~/.local/bin at the next login)." ;;
esac
