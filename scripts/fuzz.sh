#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 (address + undefined) and runs each one
# for a while: ./scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${VELMORA_FUZZ_BUILD_DIR:-$root/build-fuzz}
"$root/scripts/install-deps.sh"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_FUZZ=ON -DVELMORA_SANITIZE=address,undefined -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF \
  -DVELMORA_ASSETS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1 MESA_GLES_VERSION_OVERRIDE=2.0 EGL_PLATFORM=surfaceless
status=0
for target in "$build"/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/fuzz/seeds/${name%_fuzz}"
  echo "== $name ($seconds s)"
  if ! "$target" -max_total_time="$seconds" -max_len=65536 "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) \
        > "$build/$name.log" 2>&1; then
    echo "   FAILED: see $build/$name.log"; status=1
  fi
done
exit $status
