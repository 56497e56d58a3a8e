#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${QM_BUILD_DIR:-$here/build}"
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh"
cd "$build"
# Editor tests need a display: without one they run under a virtual X server.
# -noreset: a server that resets whenever its last client leaves drops the
# connections that arrive meanwhile, and test processes come and go in parallel.
# (The editor tests through the bundle start an X server of their own.)
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" ctest --output-on-failure -j "$(nproc)"
else
  ctest --output-on-failure -j "$(nproc)"
fi

# A bounded fuzzing run of the host-chunk and preset readers (the setup script
# installs clang-14 with its libFuzzer and AddressSanitizer runtimes). It
# builds in a folder of its own (instrumented objects), replays every kept
# input first and files a new crash under tests/fuzz/corpus/. libFuzzer's own
# report goes to a log in that folder; the summary says how long it fuzzed and
# how many inputs it ran.
if ! command -v clang++-14 >/dev/null 2>&1; then
  echo "fuzz: clang++-14 is missing; scripts/setup.sh installs it" >&2
  exit 1
fi
fuzz="${QM_FUZZ_BUILD_DIR:-$here/build-fuzz}"
fuzz_generator=()
if command -v ninja >/dev/null 2>&1; then fuzz_generator=(-G Ninja); fi
if [ ! -f "$fuzz/CMakeCache.txt" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$fuzz" "${fuzz_generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DQM_FUZZ=ON -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF -DQM_EMBED_IMAGES=OFF
fi
# build-time tools are instrumented too; their exit-time leaks are not ours to judge
ASAN_OPTIONS=detect_leaks=0 cmake --build "$fuzz" --parallel "${QM_JOBS:-$(nproc)}" --target quillmarrow_fuzz_state
mkdir -p "$fuzz/corpus"
seconds="${QM_FUZZ_SECONDS:-60}"
log="$fuzz/fuzz.log"
start=$(date +%s)
status=0
"$fuzz/tests/fuzz/quillmarrow_fuzz_state" -seed=1 -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$here/tests/fuzz/corpus/crash-" "$fuzz/corpus" "$here/tests/fuzz/corpus" >"$log" 2>&1 || status=$?
elapsed=$(($(date +%s) - start))
runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
echo "fuzz: fuzzed the host-chunk and preset readers for ${elapsed} s (limit ${seconds} s), ${runs:-an unknown number of} inputs run"
if [ "$status" -ne 0 ]; then
  tail -n 60 "$log" >&2
  echo "fuzz: the fuzzer failed (status $status); a crash input is kept under tests/fuzz/corpus/, the whole report in $log" >&2
  exit "$status"
fi
