#!/bin/sh
# Builds the libFuzzer targets with Debian's clang-19 under AddressSanitizer
# and UndefinedBehaviorSanitizer in their own folder (build-fuzz) and runs one.
#   tools/fuzz.sh TARGET [SECONDS]
# Targets: state notexml settings keybindings desccache sample midi audition
# customchords mpefile midifile paint gif image scanlists classify.
# Seeds come from tools/make_fuzz_seeds.py (build-fuzz/seeds/TARGET); what the
# run adds is kept in build-fuzz/corpus/TARGET, crashes in build-fuzz/crashes.
# Extra libFuzzer options may be given in FUZZ_ARGS.
set -eu

if [ $# -lt 1 ]; then
    echo "usage: $0 TARGET [SECONDS]" >&2
    exit 2
fi
target=$1
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"

# The fuzzers need Debian's clang-19 and its runtimes; install them once.
if ! command -v clang++-19 >/dev/null 2>&1; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y clang-19 libclang-rt-19-dev
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
        -DNOCTAVELLE_FUZZ=ON -DNOCTAVELLE_BUILD_TESTS=OFF -DNOCTAVELLE_BUILD_BENCHMARKS=OFF
fi
cmake --build "$build" -j"${FUZZ_BUILD_JOBS:-3}" --target "fuzz_$target"

seeds="$build/seeds/$target"
corpus="$build/corpus/$target"
crashes="$build/crashes/$target"
mkdir -p "$corpus" "$crashes"
if [ ! -d "$seeds" ]; then
    python3 "$root/tools/make_fuzz_seeds.py" "$build/seeds"
fi

# An input that takes ten seconds is reported as a hang.
exec "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$crashes/" ${FUZZ_ARGS:-} "$corpus" "$seeds"
