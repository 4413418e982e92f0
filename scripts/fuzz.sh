#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 (address + undefined) and runs each one
# for a while: ./scripts/fuzz.sh [seconds per target, default 60]
# $VELMORA_JOBS targets run at once (default 1); the build uses all processors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
jobs=${VELMORA_JOBS:-1}
build=${VELMORA_FUZZ_BUILD_DIR:-$root/build-fuzz}
"$root/scripts/install-deps.sh"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DVELMORA_FUZZ=ON -DVELMORA_SANITIZE=address,undefined -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF \
  -DVELMORA_ASSETS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1 MESA_GLES_VERSION_OVERRIDE=2.0 EGL_PLATFORM=surfaceless

# One target: its corpus grows in the build folder, its seeds come from fuzz/seeds.
fuzz_one() {
  local target=$1 name corpus seeds
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/fuzz/seeds/${name%_fuzz}"
  if "$target" -max_total_time="$seconds" -max_len=65536 "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) \
        > "$build/$name.log" 2>&1; then
    echo "== $name ($seconds s): ok"
  else
    echo "== $name ($seconds s): FAILED, see $build/$name.log"; return 1
  fi
}

status=0
running=0
for target in "$build"/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  fuzz_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
