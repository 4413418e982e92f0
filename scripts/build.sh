#!/usr/bin/env bash
# Configures and builds into build/ (or $VELMORA_BUILD_DIR) with $VELMORA_JOBS jobs (default: all
# processors). Extra arguments go to CMake.
# Uses ccache when it is installed, so a rebuild of unchanged sources costs next to nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_BUILD_DIR:-$root/build}
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${VELMORA_BUILD_TYPE:-RelWithDebInfo} "${launcher[@]}" "$@" >/dev/null
cmake --build "$build" -j "${VELMORA_JOBS:-$(nproc)}"
