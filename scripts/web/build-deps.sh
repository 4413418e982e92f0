#!/usr/bin/env bash
# Builds the C libraries the platform links (zlib, libpng, libjpeg-turbo, FreeType,
# libplist) to WebAssembly from Debian's own source packages, so the browser build
# decodes, rasterises and parses exactly as the desktop build does. Installs them
# into $1 (a prefix); does nothing for a library already there.
# Sources come through apt-get with a private deb-src list: the system's apt
# configuration is left as it is.
set -euo pipefail
prefix=$(realpath -m "$1")
work=$(dirname "$prefix")/deps-src
jobs=${VELMORA_JOBS:-$(nproc)}
# Emscripten's optimiser needs acorn, which Debian keeps in its system-wide node folder.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$prefix/include" "$prefix/lib" "$work/lists/partial"

fetch() {  # fetch SOURCE-PACKAGE: unpacks it (with Debian's patches) into $work
  local pkg=$1
  if ! ls -d "$work/$pkg"-*/ >/dev/null 2>&1; then
    echo "deb-src http://deb.debian.org/debian bookworm main" >"$work/sources.list"
    local apt=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
               -o Dir::State::Lists="$work/lists" -o Debug::NoDropPrivs=true)
    [ -e "$work/lists/.updated" ] || { apt-get "${apt[@]}" update -q >/dev/null; touch "$work/lists/.updated"; }
    # apt checks the files against the archive's signed index; dpkg-source's own look at
    # the .dsc's inline signature has no keyring here and only warns.
    (cd "$work" && apt-get "${apt[@]}" source -q --download-only "$pkg" >"$work/$pkg.fetch.log" 2>&1 &&
       dpkg-source -x "$(ls "$pkg"_*.dsc | head -1)" >>"$work/$pkg.fetch.log" 2>&1) ||
      { echo "web deps: cannot fetch the source of $pkg" >&2; tail -5 "$work/$pkg.fetch.log" >&2; exit 1; }
  fi
  ls -d "$work/$pkg"-*/ | head -1
}

cmake_lib() {  # cmake_lib SOURCE-DIR NAME ARGS...: configures, builds and installs with emcmake
  local src=$1 name=$2; shift 2
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="-pthread" "$@" >"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log"; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" --target install >>"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log"; exit 1; }
}

cc_lib() {  # cc_lib ARCHIVE-NAME CFLAGS -- FILES...: compiles plain C files straight into an archive
  local name=$1 flags=() objs=(); shift
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done; shift
  mkdir -p "$work/build-$name"
  for c in "$@"; do
    local o="$work/build-$name/$(basename "$c" .c).o"
    emcc -O2 -pthread "${flags[@]}" -c "$c" -o "$o"
    objs+=("$o")
  done
  emar rcs "$prefix/lib/$name.a" "${objs[@]}"
}

if [ ! -e "$prefix/lib/libz.a" ]; then
  # Debian's source drops the Windows files its CMake build lists: compiled directly.
  echo "web deps: zlib"
  src=$(fetch zlib)
  # What zlib's configure would write: unistd.h and stdarg.h are there, so every user
  # of the header sees the same 64-bit z_off_t.
  sed -e 's/^#ifdef HAVE_UNISTD_H.*/#if 1/' -e 's/^#ifdef HAVE_STDARG_H.*/#if 1/' \
    "$src/zconf.h.in" >"$src/zconf.h"
  cc_lib libz -I"$src" -- "$src"/*.c
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
fi
if [ ! -e "$prefix/lib/libpng16.a" ]; then
  echo "web deps: libpng"
  src=$(fetch libpng1.6)
  cmake_lib "$src" png -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
fi
if [ ! -e "$prefix/lib/libjpeg.a" ]; then
  echo "web deps: libjpeg-turbo"
  src=$(fetch libjpeg-turbo)
  cmake_lib "$src" jpeg -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DCMAKE_SYSTEM_PROCESSOR=wasm32 -DSIZE_T=4 -DHAVE_SIZE_T=TRUE  # its size probe misreads wasm32
fi
if [ ! -e "$prefix/lib/libfreetype.a" ]; then
  echo "web deps: FreeType"
  src=$(fetch freetype)
  cmake_lib "$src" freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
fi
if [ ! -e "$prefix/lib/libplist-2.0.a" ]; then
  # Plain C with an autotools build that needs nothing it detects: compiled directly.
  echo "web deps: libplist"
  src=$(fetch libplist)
  cc_lib libplist-2.0 -DHAVE_STRPTIME -DHAVE_GMTIME_R -DHAVE_LOCALTIME_R -DHAVE_TM_TM_GMTOFF \
    -DHAVE_TM_TM_ZONE -DHAVE_MEMMEM -I"$src/include" -I"$src/src" -I"$src/libcnary/include" \
    -- "$src"/src/*.c "$src"/libcnary/*.c
  cp -r "$src/include/plist" "$prefix/include/"
fi
# RapidJSON is header only: Debian's headers, on their own (not all of /usr/include).
[ -e "$prefix/include/rapidjson" ] || cp -r /usr/include/rapidjson "$prefix/include/"
