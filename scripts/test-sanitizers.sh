#!/usr/bin/env bash
# The test suite under AddressSanitizer + UndefinedBehaviorSanitizer, then the
# threaded tests under ThreadSanitizer. Separate build folders; extra args go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# The monkey plays on the resource pack, which the sanitizer builds do not make: it
# borrows the plain build's (made here when missing).
pack_build=${VELMORA_PACK_BUILD_DIR:-$root/build}
if [[ ! -f "$pack_build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$pack_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$pack_build" -j "${VELMORA_JOBS:-$(nproc)}" --target assets
# Mesa's driver keeps a few bytes LeakSanitizer cannot name: GL tests run without leak checks.
VELMORA_BUILD_DIR="$root/build-asan" "$root/scripts/build.sh" -DVELMORA_SANITIZE=address,undefined \
  -DVELMORA_BENCH=OFF -DVELMORA_ASSETS=OFF -DVELMORA_MONKEY_PACK="$pack_build/assets"
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$(nproc)" -LE 'render|jni|skeletal|capture' "$@")
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=0:handle_segv=0 ctest --output-on-failure -j "$(nproc)" -L 'render|jni|skeletal|capture' -LE monkey "$@")
# The monkey keeps the GL driver loaded to its end, so its leak check holds.
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -L monkey "$@")
VELMORA_BUILD_DIR="$root/build-tsan" "$root/scripts/build.sh" -DVELMORA_SANITIZE=thread \
  -DVELMORA_BENCH=OFF -DVELMORA_ASSETS=OFF
(cd "$root/build-tsan" && ctest --output-on-failure -j "$(nproc)" -L 'threads' "$@")
