#!/usr/bin/env bash
# Configures and builds the project into build/ (or $QM_BUILD_DIR).
# Extra arguments go to the build, e.g. --target NAME; $QM_JOBS caps the
# parallel jobs (default: one per core).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${QM_BUILD_DIR:-$here/build}"
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release ${QM_CMAKE_ARGS:-}
fi
cmake --build "$build" --parallel "${QM_JOBS:-$(nproc)}" "$@"
