#!/usr/bin/env bash
# The web test: builds the page (scripts/build-web.sh, incremental), plays
# session.script in headless Chromium and compares its frames with the desktop
# build's frames of the same script. Exits 77 (skipped) when emscripten or
# chromium is not installed.
# usage: run.sh SOURCE_DIR NATIVE_BUILD_DIR
set -euo pipefail
src=$1
native=$2
out="$native/tests/web"
missing=()
command -v emcc >/dev/null || missing+=(emscripten)
chromium=${VELMORA_CHROMIUM:-$(command -v chromium || true)}
[ -n "$chromium" ] || missing+=(chromium)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: the web test needs ${missing[*]} (scripts/web-packages.txt; ./scripts/test.sh installs them)"
  exit 77
fi
mkdir -p "$out/reference" "$out/page"

# puppeteer-core, at the version package.json pins, beside the build.
node_dir="$native/web-node"
if ! cmp -s "$src/tests/web/package.json" "$node_dir/package.json" 2>/dev/null ||
   [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
  mkdir -p "$node_dir"
  cp "$src/tests/web/package.json" "$node_dir/"
  (cd "$node_dir" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi

# The page, with the pack of this native build.
web=${VELMORA_WEB_BUILD_DIR:-$native/web}
VELMORA_BUILD_DIR="$native" VELMORA_WEB_BUILD_DIR="$web" "$src/scripts/build-web.sh" >"$out/build-web.log" 2>&1 ||
  { tail -40 "$out/build-web.log"; exit 1; }

# The desktop's frames of the same session, in a home of its own (its album, settings, outbox).
last=$(grep -vE '^\s*(#|$)' "$src/tests/web/session.script" | awk '{print $1}' | sort -n | tail -1)
home="$out/desktop-home"
rm -rf "$home" "$out/page" && mkdir -p "$home" "$out/page"
(cd "$out/reference" && HOME="$home" XDG_PICTURES_DIR="$home/Pictures" XDG_DATA_HOME="$home/data" \
   "$native/host/velmora" --headless --frames $((last + 1)) \
   --script "$src/tests/web/session.script" >"$out/desktop.log" 2>&1) || { tail -20 "$out/desktop.log"; exit 1; }

VELMORA_CHROMIUM="$chromium" NODE_PATH="$node_dir/node_modules" \
  node "$src/tests/web/session.js" "$web" "$out/reference" "$out/page" "$out/desktop.log"
