#!/usr/bin/env bash
# The monkey across every scene: `scripts/monkey.sh [events] [seed]` (default 20000 and 1)
# runs the built program headless on seeded random touches, keys, absences and host
# answers, prints events per second and what it reached, and fails on any error line,
# crash or failed check. Its photos, mails and settings go to a scratch folder.
# VELMORA_BUILD_DIR picks the build (default build/); extra arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_BUILD_DIR:-$root/build}
events=${1:-20000}
seed=${2:-1}
shift $(( $# < 2 ? $# : 2 ))
program="$build/host/velmora"
if [[ ! -x "$program" ]]; then
  echo "monkey: no program at $program (build first: scripts/build.sh)" >&2
  exit 2
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-monkey.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# A small frame keeps the software rasteriser quick (a later --size wins); the game lays out and
# plays in design points all the same, so a seed plays the same run at any size.
HOME="$scratch" XDG_DATA_HOME="$scratch/data" XDG_PICTURES_DIR="$scratch/pictures" TMPDIR="$scratch" \
  MESA_GLES_VERSION_OVERRIDE=2.0 EGL_PLATFORM=surfaceless LP_NUM_THREADS=${LP_NUM_THREADS:-4} \
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  "$program" --monkey "$events" --seed "$seed" --size 96x128 "$@"
