#!/bin/sh
# Configures and builds into build/ (Release). Extra arguments go to the build
# step, e.g. --target Noctavelle_Standalone.
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
launcher=""
command -v ccache >/dev/null 2>&1 && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release $launcher
cmake --build build -j "$jobs" "$@"
