#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite through CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The web build and its browser come from their own list.
"$root/scripts/install-deps.sh" "$root/scripts/debian-packages.txt" "$root/scripts/web-packages.txt"
"$root/scripts/build.sh"
build=${VELMORA_BUILD_DIR:-$root/build}
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
