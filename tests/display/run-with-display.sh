#!/bin/sh
# Runs a command on a virtual X display with a window manager, as on a desktop (JUCE's windows
# rely on the atoms a window manager provides).
# Usage: run-with-display.sh COMMAND [ARGS...]
#
# twm predates the extended window-manager hints and never creates the _NET_WM_STATE atom, which
# every current desktop's window manager does and JUCE 8 asks for; a dummy property on the root
# window names it, which creates it.
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    twm >/dev/null 2>&1 &
    wm=$!
    sleep 1
    xprop -root -f ORLUNE_TEST_ATOMS 32a -set ORLUNE_TEST_ATOMS _NET_WM_STATE
    "$@"
    status=$?
    kill "$wm" 2>/dev/null
    exit "$status"' sh "$@"
