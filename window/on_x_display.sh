#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, 1280 x 1024, 24 bits), which the server itself
# numbers, so runs side by side never race for a display; stops the server afterwards.
# Usage: on_x_display.sh COMMAND...
set -euo pipefail
. "$(dirname "$0")/wait_for.sh"

folder=$(mktemp -d)
server=
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; rm -rf "$folder"' EXIT

# -noreset: a server that restarts when its last client leaves drops whoever connects meanwhile.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$folder/display" 2>/dev/null &
server=$!
has_number() { grep -q '^[0-9][0-9]*$' "$folder/display" && kill -0 "$server"; }
wait_for "Xvfb to report its display" 30 has_number
export DISPLAY=":$(cat "$folder/display")"
unset WAYLAND_DISPLAY
"$@"
