#!/bin/sh
# Runs a command on a virtual X display with a window manager, as on a desktop (JUCE's windows
# rely on the atoms a window manager provides).
# Usage: run-with-display.sh COMMAND [ARGS...]
#
# twm runs in the C locale: there it falls back to the X server's built-in "fixed" font, while in a
# UTF-8 locale it needs a font set that only the X font packages provide and exits without one.
# The command starts only once twm has created the atoms of the window-manager protocols; if twm
# exits or does not get that far within ten seconds, the script says so and fails.
#
# twm predates the extended window-manager hints and never creates the _NET_WM_STATE atom, which
# every current desktop's window manager does and JUCE 8 asks for; a dummy property on the root
# window names it, which creates it.
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    log=$(mktemp)
    LC_ALL=C twm >"$log" 2>&1 &
    wm=$!
    deadline=$(($(date +%s) + 10))
    until xlsatoms -name WM_PROTOCOLS 2>/dev/null | grep -q WM_PROTOCOLS && kill -0 "$wm" 2>/dev/null; do
        if ! kill -0 "$wm" 2>/dev/null || [ "$(date +%s)" -ge "$deadline" ]; then
            echo "run-with-display.sh: the window manager (twm) did not come up; its output:" >&2
            cat "$log" >&2
            rm -f "$log"
            kill "$wm" 2>/dev/null
            exit 1
        fi
        sleep 0.1
    done
    rm -f "$log"
    xprop -root -f ORLUNE_TEST_ATOMS 32a -set ORLUNE_TEST_ATOMS _NET_WM_STATE
    "$@"
    status=$?
    kill "$wm" 2>/dev/null
    exit "$status"' sh "$@"
