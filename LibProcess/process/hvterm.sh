#!/bin/sh
# Terminal wrapper of the external process runner: it is given a program and its
# arguments and runs them in a terminal window when the desktop has one, else
# directly. Install it beside the executable; the arguments pass on unchanged.
if [ -n "${DISPLAY}${WAYLAND_DISPLAY}" ] && command -v x-terminal-emulator >/dev/null 2>&1; then
    exec x-terminal-emulator -e "$@"
fi
exec "$@"
