#!/usr/bin/env bash
# Builds the tests with AddressSanitizer + UndefinedBehaviorSanitizer and with
# ThreadSanitizer, each in its own build folder, and runs all of them in
# both. The host tests load the sanitized plug-in bundle into the sanitized
# test host, so the plug-in's own code is checked on both sides of the VST3
# interface.
#
#   scripts/sanitize.sh            both configurations
#   scripts/sanitize.sh asan       only address + undefined
#   scripts/sanitize.sh tsan       only thread
#
# Build folders: $QM_ASAN_DIR (default build-asan) and $QM_TSAN_DIR (default
# build-tsan). Extra ctest arguments can be given in $QM_CTEST_ARGS, e.g.
# QM_CTEST_ARGS="-R Modulation". Any sanitizer report fails its test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
supp="$here/tests/sanitizers"
jobs="$(nproc)"
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1

# halt_on_error turns the first report into a failed test instead of a line
# in a log nobody reads.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp:print_suppressions=0"

run() {
    local name="$1" dir="$2" flags="$3"
    local start
    start=$(date +%s)
    echo "== $name: building in $dir"
    QM_BUILD_DIR="$dir" QM_CMAKE_ARGS="-DQM_SANITIZE=$flags -DQM_BUILD_BENCH=OFF" bash "$here/scripts/build.sh"
    local built
    built=$(date +%s)
    echo "== $name: running the tests"
    # sanitized code runs several times slower; the timeout only catches hangs
    (cd "$dir" && ctest -j "$jobs" --timeout 900 --output-on-failure ${QM_CTEST_ARGS:-})
    echo "== $name: build $((built - start)) s, tests $(($(date +%s) - built)) s"
}

which="${1:-all}"
case "$which" in
    asan | all | tsan) ;;
    *) echo "usage: $0 [asan|tsan]" >&2; exit 2 ;;
esac

if [ "$which" != tsan ]; then
    run "address,undefined" "${QM_ASAN_DIR:-$here/build-asan}" "address,undefined"
fi
if [ "$which" != asan ]; then
    run "thread" "${QM_TSAN_DIR:-$here/build-tsan}" "thread"
fi
