#!/usr/bin/env bash
# Checks Orlune on a freshly bootstrapped, minimal Debian bookworm system, as a new user meets it:
#
#   ./scripts/check-fresh.sh                   clones this repository's committed HEAD, runs the
#                                              README's set-up and test commands and the uninstall
#   ./scripts/check-fresh.sh --package DEB     installs the package with apt, renders with the
#                                              installed orlune-render, loads the installed VST3
#                                              plug-in through the hosted tests of the build folder
#                                              the package lies in (tests/orlune_tests), removes
#                                              the package and checks that nothing is left behind
#
# mmdebstrap (installed with apt when missing) bootstraps the system from this machine's own apt
# sources into a temporary folder, runs the checks there as its customize hook and deletes the
# folder afterwards. Needs root. Every step prints its time and result, a summary closes the run,
# and the first step that fails ends it.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
summary=()

usage() {
    echo "usage: $0 [--package orlune_<version>_<arch>.deb]" >&2
    exit 2
}

# Runs one step: prints its output, time and result, and ends the run at a failure.
step() {
    local label="$1" start=$SECONDS status=0
    shift
    echo
    echo "== $label"
    "$@" || status=$?
    record "$label" $((SECONDS - start)) "$status"
    if [ "$status" -ne 0 ]; then
        print_summary
        exit 1
    fi
}

record() {
    local result=ok
    [ "$3" -eq 0 ] || result="FAILED (exit status $3)"
    echo "== $1: $result, $2 s"
    summary+=("$(printf '%6d s  %-6s  %s' "$2" "${result%% *}" "$1")")
}

print_summary() {
    echo
    echo "== Summary"
    printf '%s\n' "${summary[@]}"
}

# Runs a command in the fresh system as its root user, with a clean environment in a UTF-8 locale
# as on a desktop.
in_root() {
    chroot "$system" env -i HOME=/root USER=root LOGNAME=root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

# Every file and folder of the fresh system, except the kernel's, the temporary ones and the
# records and caches of apt and dpkg.
list_files() {
    in_root find / \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp \
        -o -path /var/cache -o -path /var/log -o -path /var/lib/apt -o -path /var/lib/dpkg \) -prune -o -print |
        sort
}

# The README's commands on a clone of the committed HEAD; the uninstall must leave no Orlune file
# in the user's plug-in folders and under ~/.local.
check_source() {
    step "clone the committed HEAD of $repo" git clone --quiet --no-hardlinks "$repo" "$system/root/orlune"
    step "README set-up: ./scripts/setup.sh" in_root sh -c 'cd /root/orlune && ./scripts/setup.sh'
    step "README tests: ./scripts/test.sh" in_root sh -c 'cd /root/orlune && ./scripts/test.sh'
    step "README uninstall: ./scripts/setup.sh --uninstall" in_root sh -c 'cd /root/orlune && ./scripts/setup.sh --uninstall'
    step "no Orlune file left in ~/.vst3, ~/.lv2, ~/.local" no_files_named orlune /root/.vst3 /root/.lv2 /root/.local
    step "uninstall again: says nothing is installed" in_root sh -c 'cd /root/orlune && ./scripts/setup.sh --uninstall'
}

no_files_named() {
    local pattern="$1" found
    shift
    found="$(in_root find "$@" -iname "*$pattern*" 2>/dev/null || true)"
    [ -z "$found" ] || { echo "left behind:"; echo "$found"; return 1; }
    echo "none"
}

# The package's install, use and removal; the hosted tests load the installed bundle.
check_package() {
    local deb="$ORLUNE_CHECK_PACKAGE" name
    name="$(basename "$deb")"
    step "copy in $name and the hosted tests" cp "$deb" "$(dirname "$deb")/tests/orlune_tests" "$system/tmp/"
    list_files > "$system/tmp/files-before"
    step "apt install ./$name" in_root env DEBIAN_FRONTEND=noninteractive \
        sh -c "apt-get update -qq && cd /tmp && apt install -y ./$name"
    step "every installed program and plug-in finds its libraries" libraries_found
    step "orlune-render --demo /tmp/demo/orlune-demo.wav" in_root orlune-render --demo /tmp/demo/orlune-demo.wav
    # A home folder in /tmp keeps what the tests write out of the comparison below.
    step "load /usr/lib/vst3/Orlune.vst3 through the hosted tests" in_root sh -c 'mkdir -p /tmp/home &&
        HOME=/tmp/home ORLUNE_VST3_BUNDLE=/usr/lib/vst3/Orlune.vst3 /tmp/orlune_tests --gtest_filter="Hosted*"'
    step "apt remove --purge --autoremove orlune" in_root env DEBIAN_FRONTEND=noninteractive \
        apt remove -y --purge --autoremove orlune
    step "nothing left behind" compare_files "$system/tmp/files-before"
}

# ldd on every ELF file of the package: each program and plug-in with the libraries it lacks.
libraries_found() {
    in_root sh -c 'status=0
        for file in $(dpkg -L orlune); do
            [ -f "$file" ] && ldd "$file" >/dev/null 2>&1 || continue
            missing="$(ldd "$file" | grep "not found")" || missing="all libraries found"
            [ "$missing" = "all libraries found" ] || status=1
            echo "$file: $missing"
        done
        exit $status'
}

compare_files() {
    local after
    after="$(list_files)"
    echo "removed by the install and removal: $(comm -23 "$1" <(echo "$after") | wc -l) paths"
    comm -23 "$1" <(echo "$after")
    echo "left behind: $(comm -13 "$1" <(echo "$after") | wc -l) paths"
    comm -13 "$1" <(echo "$after")
    [ -z "$(comm -13 "$1" <(echo "$after"))" ]
}

# Called back by mmdebstrap as its customize hook, with the fresh system's folder.
if [ "${MMDEBSTRAP_HOOK:-}" = customize ]; then
    system="$1"
    record "bootstrap a minimal bookworm system (mmdebstrap)" $(($(date +%s) - ORLUNE_CHECK_STARTED)) 0
    if [ -n "$ORLUNE_CHECK_PACKAGE" ]; then
        check_package
    else
        check_source
    fi
    print_summary
    exit 0
fi

package=""
case "${1:-}" in
    "") ;;
    --package) [ $# -eq 2 ] && [ -f "$2" ] || usage; package="$(realpath "$2")" ;;
    *) usage ;;
esac

if [ "$(id -u)" -ne 0 ]; then
    echo "$0 needs root: mmdebstrap and chroot." >&2
    exit 1
fi

if [ -n "$package" ]; then
    [ -x "$(dirname "$package")/tests/orlune_tests" ] || {
        echo "No hosted tests next to the package: $(dirname "$package")/tests/orlune_tests" >&2
        exit 1
    }
    echo "== Package $(basename "$package"): $(du -k "$package" | cut -f1) KiB"
    dpkg-deb --field "$package" Installed-Size Depends Recommends
fi

if ! command -v mmdebstrap >/dev/null; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap
fi

sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && sources+=("$file")
done

export ORLUNE_CHECK_PACKAGE="$package" ORLUNE_CHECK_STARTED="$(date +%s)"
mmdebstrap --variant=apt --format=null --customize-hook="$repo/scripts/check-fresh.sh" \
    bookworm /dev/null "${sources[@]}"
