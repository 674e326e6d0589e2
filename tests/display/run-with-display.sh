#!/bin/sh
# Runs a command on a virtual X display with a window manager, as on a desktop (JUCE's windows
# rely on the atoms a window manager provides).
# Usage: run-with-display.sh COMMAND [ARGS...]
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    twm >/dev/null 2>&1 &
    wm=$!
    sleep 1
    "$@"
    status=$?
    kill "$wm" 2>/dev/null
    exit "$status"' sh "$@"
