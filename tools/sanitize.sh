#!/bin/sh
# Builds the program and its tests with one sanitizer and runs the whole
# suite under it; editor and plug-in tests open windows, so it runs in Xvfb.
#
#   tools/sanitize.sh thread    # ThreadSanitizer, in build-tsan/
#   tools/sanitize.sh address   # AddressSanitizer with LeakSanitizer, in build-asan/
#   tools/sanitize.sh undefined # UndefinedBehaviorSanitizer, by clang-19, in build-ubsan/
#
# JOBS sets the build and test parallelism (default: the number of cores).
# Any report fails the test that caused it. Suppressions, each with its
# reason, live in tools/sanitizers/ and cover only code that is not ours
# (for undefined behaviour, a list of framework functions left out of the
# build: an undefined operation cannot be suppressed once the build aborts).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

case "${1:-}" in
    thread)  folder=build-tsan ;;
    address) folder=build-asan ;;
    undefined) folder=build-ubsan ;;
    *) echo "usage: $0 thread|address|undefined" >&2; exit 2 ;;
esac
sanitizer=$1
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

launcher=""
command -v ccache >/dev/null 2>&1 && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"

# clang's UndefinedBehaviorSanitizer checks more than GCC's (calls through a
# function pointer of the wrong type, among others); Debian's clang-19 is the
# one the fuzzers use.
compilers=""
if [ "$sanitizer" = undefined ]; then
    compilers="-DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19"
    if ! command -v clang++-19 >/dev/null 2>&1; then
        sudo=""
        [ "$(id -u)" -eq 0 ] || sudo=sudo
        $sudo apt-get install -y clang-19 libclang-rt-19-dev
    fi
fi

# The instrumentation changes what GCC's optimiser warns about inside Boost's
# headers (array bounds, fences): the normal build holds the code to its
# warnings, the sanitizer build to the sanitizer's reports.
cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOCTAVELLE_SANITIZER="$sanitizer" \
      -DNOCTAVELLE_BUILD_BENCHMARKS=OFF -DNOCTAVELLE_WARNINGS_AS_ERRORS=OFF $compilers $launcher
cmake --build "$folder" -j "$jobs"

# A report makes the process exit with an error, so the test that caused it
# fails even when its own assertions passed.
TSAN_OPTIONS="halt_on_error=0 exitcode=66 second_deadlock_stack=1 history_size=4 suppressions=$root/tools/sanitizers/thread.supp"
# intercept_tls_get_addr=0: on a thread's first use of a loaded module's
# thread-local block (a VST3 module the tests load has one), GCC 12's runtime
# records the block for the leak check, and when the block starts 16 bytes
# into a page it takes the block's extent from the 16 bytes before it. glibc
# 2.36 mallocs small blocks, so those bytes are the allocator's own chunk
# header (the VST3 wrapper's one-byte block read as 0x2126-0x100003228: the
# allocation's stack id and its state, flags and size): the leak check at
# exit scans that range and its tracer dies of a segfault, as the heap
# happens to fall. Unrecorded, the blocks are still found through the
# loader's own data; tests/leakcheck/ proves the check neither crashes nor
# goes blind with it.
ASAN_OPTIONS="detect_leaks=1 exitcode=66 detect_stack_use_after_return=0 strict_init_order=1 intercept_tls_get_addr=0"
LSAN_OPTIONS="suppressions=$root/tools/sanitizers/leak.supp print_suppressions=0"
# The build stops at the first undefined operation (-fno-sanitize-recover);
# the stack shows where it came from.
UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1 exitcode=66"
export TSAN_OPTIONS ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

cd "$folder"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$jobs" --timeout 900
