#!/usr/bin/env bash
# Installs the project's and the benchmarks' packages, builds, and runs every
# benchmark (or those whose name matches the first argument), e.g.
#   ./scripts/bench.sh layout_json -- --benchmark_repetitions=5
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" "$root/scripts/debian-packages.txt" "$root/scripts/bench-packages.txt"
"$root/scripts/build.sh"
build=${VELMORA_BUILD_DIR:-$root/build}
filter=${1:-}
[ $# -gt 0 ] && shift
[ "${1:-}" = "--" ] && shift
find "$build/bench" -type f -perm -u+x -name '*_bench' | sort | while read -r bench; do
  case "$(basename "$bench")" in *"$filter"*) ;; *) continue ;; esac
  echo "== $(basename "$bench")"
  "$bench" "$@"
done
