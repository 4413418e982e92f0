#!/usr/bin/env bash
# The test suite under AddressSanitizer + UndefinedBehaviorSanitizer, then the
# threaded tests under ThreadSanitizer. Separate build folders; extra args go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Mesa's driver keeps a few bytes LeakSanitizer cannot name: GL tests run without leak checks.
VELMORA_BUILD_DIR="$root/build-asan" "$root/scripts/build.sh" -DVELMORA_SANITIZE=address,undefined \
  -DVELMORA_BENCH=OFF -DVELMORA_ASSETS=OFF
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$(nproc)" -LE 'render|jni|skeletal|capture' "$@")
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=0:handle_segv=0 ctest --output-on-failure -j "$(nproc)" -L 'render|jni|skeletal|capture' "$@")
VELMORA_BUILD_DIR="$root/build-tsan" "$root/scripts/build.sh" -DVELMORA_SANITIZE=thread \
  -DVELMORA_BENCH=OFF -DVELMORA_ASSETS=OFF
(cd "$root/build-tsan" && ctest --output-on-failure -j "$(nproc)" -L 'threads' "$@")
