#!/usr/bin/env bash
# The test suite under AddressSanitizer + UndefinedBehaviorSanitizer (leak checks
# on, any undefined behaviour stops the test that hits it), then every test that
# may start a thread under ThreadSanitizer. Separate build folders; extra args go
# to ctest. $VELMORA_JOBS limits the build and test jobs (default: all processors).
# Each tree makes its own resource pack with the same target the normal build uses
# (the generator runs sanitized too, a few seconds), so the salon, show, welcome and
# session tests that read the pack run here as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${VELMORA_JOBS:-$(nproc)}
"$root/scripts/install-deps.sh"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Leak checks are off only where the leak is not ours to name: the SDL window test
# (the GL driver SDL loads keeps a few hundred bytes and is unloaded before the
# report, so no suppression can name it) and the tests that run a JVM (which also
# uses SEGV internally, and stops LeakSanitizer's exit scan with it): the JNI
# bridge's and the Android-shaped driver that loads the game into a desktop java.
no_leak_check='^(platform_render_sdl_tests|platform_jni_.*|android_shaped_driver)$'
VELMORA_BUILD_DIR="$root/build-asan" "$root/scripts/build.sh" -DVELMORA_SANITIZE=address,undefined \
  -DVELMORA_BENCH=OFF -DVELMORA_ASSETS=ON
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" -E "$no_leak_check" "$@")
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=0:handle_segv=0 ctest --output-on-failure -j "$jobs" -R "$no_leak_check" "$@")

# Settings flushes, texture loads, the audio mixer, the skeleton and layout
# preloaders all start threads, so every test runs here but the JVM ones (a JVM
# does not run under ThreadSanitizer). Races inside uninstrumented third-party
# libraries are suppressed by library in scripts/tsan.supp.
VELMORA_BUILD_DIR="$root/build-tsan" "$root/scripts/build.sh" -DVELMORA_SANITIZE=thread \
  -DVELMORA_BENCH=OFF -DVELMORA_ASSETS=ON
(cd "$root/build-tsan" && TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan.supp" \
  ctest --output-on-failure -j "$jobs" -LE jni "$@")
