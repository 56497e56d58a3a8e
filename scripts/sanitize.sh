#!/usr/bin/env bash
# Builds the tests with AddressSanitizer + UndefinedBehaviorSanitizer and with
# ThreadSanitizer, each in its own build folder, and runs them in both. The
# host tests load the sanitized plug-in bundle into the sanitized test host,
# so the plug-in's own code is checked on both sides of the VST3 interface,
# and the editor tests (in process and through the bundle) draw with Mesa's
# software renderer on a virtual X server, so the OpenGL render thread, the
# message thread and the audio thread all run under the sanitizer.
#
#   scripts/sanitize.sh            both configurations
#   scripts/sanitize.sh asan       only address + undefined
#   scripts/sanitize.sh tsan       only thread
#
# Build folders: $QM_ASAN_DIR (default build-asan) and $QM_TSAN_DIR (default
# build-tsan). $QM_JOBS caps the build's parallel jobs and $QM_TEST_JOBS the
# tests run at once (both default to one per core). Extra ctest arguments can
# be given in $QM_CTEST_ARGS, e.g. QM_CTEST_ARGS="-R Editor" for the editor
# tests alone. Any sanitizer report fails its test.
#
# Suppressions live in tests/sanitizers/*.supp; each names code that lies
# wholly inside the framework, the graphics driver or the system libraries,
# with a line saying why. None may name the plug-in's own code.
#
# This script is run by hand; the test command (scripts/test.sh) does not run it.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
supp="$here/tests/sanitizers"
jobs="${QM_TEST_JOBS:-$(nproc)}"
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1

# halt_on_error turns the first report into a failed test instead of a line
# in a log nobody reads.
# intercept_tls_get_addr=0: the leak checker's record of the threads' dynamic
# TLS (the blocks of libraries loaded at run time; the plug-in bundle's
# framework keeps a flag in one) goes stale once the host unloads the bundle,
# and the checker's own tracer then crashes on it at exit ("Tracer caught
# signal 11", "DTLS ... at 0x...ea2-0x1...", a fault of the compiler's
# sanitizer runtime). Without the record those blocks are simply not scanned
# for pointers, which can only add leak reports, never hide one.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp:print_suppressions=0"

# OpenGL from Mesa's software rasteriser (llvmpipe), whatever the machine has
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe

run() {
    local name="$1" dir="$2" flags="$3"
    local start
    start=$(date +%s)
    echo "== $name: building in $dir"
    QM_BUILD_DIR="$dir" QM_CMAKE_ARGS="-DQM_SANITIZE=$flags -DQM_BUILD_BENCH=OFF" bash "$here/scripts/build.sh"
    local built
    built=$(date +%s)
    echo "== $name: running the tests"
    # (Sanitized code runs several times slower: a sanitizer build gives
    # its tests a longer time limit of their own, tests/CMakeLists.txt.)
    # Without a display the in-process editor tests get a virtual X server
    # (-noreset: test processes come and go in parallel); the tests through
    # the bundle start one of their own either way.
    local xvfb=()
    if [ -z "${DISPLAY:-}" ]; then
        xvfb=(xvfb-run -a -s "-screen 0 1920x1200x24 -noreset")
    fi
    (cd "$dir" && "${xvfb[@]}" ctest -j "$jobs" --output-on-failure ${QM_CTEST_ARGS:-})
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
