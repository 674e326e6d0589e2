#!/usr/bin/env bash
# Puts the C++ sources in the house style (.clang-format, Debian's clang-format). With --check it
# changes nothing: it names every place that is not in that style and fails if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files '*.cpp' '*.h' ':!:tests/fuzz/corpus/*')

case "${1:-}" in
    "") clang-format -i "${sources[@]}" ;;
    --check)
        clang-format --dry-run --Werror "${sources[@]}"
        echo "All ${#sources[@]} sources are in the house style." ;;
    *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
