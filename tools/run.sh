#!/bin/sh
# Installs what is missing, builds the standalone program and starts it.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh --target Noctavelle_Standalone
exec build/Noctavelle_artefacts/Release/Standalone/Noctavelle "$@"
