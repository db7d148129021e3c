#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as BUILD_DIR): every
# target, or only the targets named as arguments. JOBS sets the parallel jobs;
# WERROR=1 makes warnings errors (CI); ccache is used when installed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
extra=()
if command -v ccache >/dev/null; then
  extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
extra+=(-DCMAKE_COMPILE_WARNING_AS_ERROR="$([[ "${WERROR:-0}" == 1 ]] && echo ON || echo OFF)")
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${extra[@]}" ${CMAKE_EXTRA:-} >/dev/null
jobs="${JOBS:-$(nproc)}"
if [[ $# -gt 0 ]]; then
  cmake --build "$build" --parallel "$jobs" --target "$@"
else
  cmake --build "$build" --parallel "$jobs"
fi
