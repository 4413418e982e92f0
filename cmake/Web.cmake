# The browser build (Emscripten): the same libraries, built to WebAssembly from
# Debian's sources into VELMORA_WEB_DEPS by scripts/web/build-deps.sh. Threads are
# real (WebAssembly threads on SharedArrayBuffer), so the preloader, the texture
# cache's loader, the settings writer and the PNG writer run as on the desktop;
# the page must be served cross-origin isolated for that (see host/web).
set(VELMORA_WEB_DEPS "" CACHE PATH "Prefix of the C libraries built for the web")
if(NOT VELMORA_WEB_DEPS)
  message(FATAL_ERROR "the web build needs -DVELMORA_WEB_DEPS=<prefix> (scripts/build-web.sh sets it)")
endif()
list(APPEND CMAKE_PREFIX_PATH ${VELMORA_WEB_DEPS})
list(APPEND CMAKE_FIND_ROOT_PATH ${VELMORA_WEB_DEPS})
include_directories(SYSTEM ${VELMORA_WEB_DEPS}/include)
add_compile_options(-pthread)
add_link_options(-pthread)

# libplist has no CMake package: an imported target over the archive.
add_library(velmora_web_plist STATIC IMPORTED GLOBAL)
set_target_properties(velmora_web_plist PROPERTIES IMPORTED_LOCATION ${VELMORA_WEB_DEPS}/lib/libplist-2.0.a)
add_library(PkgConfig::PLIST ALIAS velmora_web_plist)
