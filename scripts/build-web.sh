#!/usr/bin/env bash
# Builds the game for web browsers into build-web/ (or $VELMORA_WEB_BUILD_DIR):
# velmora.html + .js + .wasm + .data (the resource pack). The pack is the one the
# native build generates: build/assets (or $VELMORA_BUILD_DIR/assets), made first
# when missing. Needs Debian's emscripten; one configuration, optimised with -O2.
# Serve the folder with the headers scripts/web/serve.js sends (the game's threads
# need a cross-origin isolated page).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${VELMORA_WEB_BUILD_DIR:-$root/build-web}
native=${VELMORA_BUILD_DIR:-$root/build}
jobs=${VELMORA_JOBS:-$(nproc)}
command -v emcc >/dev/null || { echo "build-web: emcc not found (apt-get install emscripten)" >&2; exit 2; }
# Emscripten's optimiser needs acorn, which Debian keeps in its system-wide node folder.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

if [ ! -e "$native/assets/manifest.txt" ]; then
  echo "build-web: generating the resource pack in $native"
  cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=${VELMORA_BUILD_TYPE:-RelWithDebInfo} >/dev/null
  cmake --build "$native" -j "$jobs" --target assets
fi

"$root/scripts/web/build-deps.sh" "$out/deps"

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S "$root" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DVELMORA_ASSETS=OFF \
  -DVELMORA_WEB_DEPS="$out/deps" -DVELMORA_WEB_PACK="$native/assets" "$@" >/dev/null
cmake --build "$out/game" -j "$jobs" --target velmora
for f in velmora.html velmora.js velmora.wasm velmora.data velmora.worker.js; do
  cp "$out/game/host/$f" "$out/$f"
done
echo "build-web: $out/velmora.html"
