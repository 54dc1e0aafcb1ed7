#!/bin/sh
# Installs what is missing, builds everything and runs the whole test suite.
# Editor and plug-in tests open windows, so the suite runs inside Xvfb.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
cd build
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$jobs" --timeout 300
