#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${QM_BUILD_DIR:-$here/build}"
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh"
cd "$build"
# Editor tests need a display: without one they run under a virtual X server.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1920x1200x24" ctest --output-on-failure -j "$(nproc)"
else
  ctest --output-on-failure -j "$(nproc)"
fi

# A bounded fuzzing run of the host-chunk and preset readers, only where clang
# is installed. It builds in a folder of its own (instrumented objects), replays
# every kept input first and files a new crash under tests/fuzz/corpus/.
if command -v clang++-14 >/dev/null 2>&1; then
  fuzz="${QM_FUZZ_BUILD_DIR:-$here/build-fuzz}"
  fuzz_generator=()
  if command -v ninja >/dev/null 2>&1; then fuzz_generator=(-G Ninja); fi
  if [ ! -f "$fuzz/CMakeCache.txt" ]; then
    CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$fuzz" "${fuzz_generator[@]}" -DCMAKE_BUILD_TYPE=Release \
      -DQM_FUZZ=ON -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF -DQM_EMBED_IMAGES=OFF
  fi
  # build-time tools are instrumented too; their exit-time leaks are not ours to judge
  ASAN_OPTIONS=detect_leaks=0 cmake --build "$fuzz" --parallel "$(nproc)" --target quillmarrow_fuzz_state
  mkdir -p "$fuzz/corpus"
  "$fuzz/tests/fuzz/quillmarrow_fuzz_state" -seed=1 -max_total_time="${QM_FUZZ_SECONDS:-60}" -timeout=10 \
    -artifact_prefix="$here/tests/fuzz/corpus/crash-" "$fuzz/corpus" "$here/tests/fuzz/corpus"
fi
