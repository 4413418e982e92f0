#!/usr/bin/env bash
# Sets up, builds and runs the game: a window when a display is there,
# otherwise a headless session that writes screenshots into build/screenshots.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${VELMORA_BUILD_DIR:-$root/build}
cd "$build"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./host/velmora "$@"
fi
echo "No display found: running a headless session."
shots="$build/screenshots"
status=0
./host/velmora --headless --frames 600 --screenshots "$shots" "$@" || status=$?
echo "Screenshots of the session (one every 2 s, named by frame): $shots"
exit $status
