#!/bin/sh
# Builds the VST3 bundle and copies it into ~/.vst3.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh --target Noctavelle_VST3
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Noctavelle.vst3"
cp -r build/Noctavelle_artefacts/Release/VST3/Noctavelle.vst3 "$HOME/.vst3/"
