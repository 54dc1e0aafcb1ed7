#!/bin/sh
# Measures what the standalone program costs while it sits idle: nothing
# playing, no dialog open, a fresh user folder. Builds nothing; runs the
# program already in build/ under Xvfb and prints the share of one core it
# used, from the kernel's user and system time of the process.
#
#   tools/idle_cpu.sh [settle seconds (10)] [measured seconds (20)]
#
# NOCTAVELLE_BIN names another binary to measure.
set -eu
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
cd "$(dirname "$self")/.."

settle=${1:-10}
span=${2:-20}
bin=${NOCTAVELLE_BIN:-build/Noctavelle_artefacts/Release/Standalone/Noctavelle}
[ -x "$bin" ] || { echo "no program at $bin: build Noctavelle_Standalone first" >&2; exit 1; }

# The ticks of one process, user plus system: fields 14 and 15 of its stat
# line, counted after the command name (which may hold spaces).
ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

# Inside the virtual display: start, settle, measure, stop.
if [ "${IDLE_CPU_INSIDE:-}" = 1 ]; then
    "$bin" >/dev/null 2>&1 &
    pid=$!
    sleep "$settle"
    kill -0 "$pid" 2>/dev/null || { echo "the program ended early" >&2; exit 1; }
    before=$(ticks "$pid")
    sleep "$span"
    after=$(ticks "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v a="$before" -v b="$after" -v hz="$(getconf CLK_TCK)" -v s="$span" \
        'BEGIN { printf "idle CPU: %.2f %% of one core over %d s\n", (b - a) * 100.0 / hz / s, s }'
    exit 0
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/data" "$home/cache" "$home/Desktop" "$home/Documents"
HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    IDLE_CPU_INSIDE=1 NOCTAVELLE_BIN="$bin" \
    xvfb-run -a -s "-screen 0 1920x1080x24" "$self" "$settle" "$span"
