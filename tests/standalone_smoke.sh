#!/bin/sh
# Starts the standalone program with a throw-away home folder and waits for
# its main window to appear on the display.
set -u
program="$1"
home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$home"' EXIT

HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" \
    "$program" >"$home/out.log" 2>&1 &
pid=$!

for _ in $(seq 1 150); do
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "the program exited early:"; cat "$home/out.log"; exit 1
    fi
    if xwininfo -root -tree 2>/dev/null | grep -q '"Noctavelle"'; then
        echo "window shown"; exit 0
    fi
    sleep 0.1
done
echo "no window within 15 s"; cat "$home/out.log"; exit 1
