# The page: velmora.html + .js + .wasm + .data (the resource pack, preloaded at /assets).
# The desktop host's answers with the page's dialogs in place of SDL's message boxes.
list(REMOVE_ITEM desktop_sources ${CMAKE_CURRENT_SOURCE_DIR}/desktop/DesktopMessageBox.cpp)
add_library(velmora_desktop_host STATIC ${desktop_sources} ${CMAKE_CURRENT_SOURCE_DIR}/web/WebMessageBox.cpp)
velmora_own_code(velmora_desktop_host)
target_link_libraries(velmora_desktop_host PUBLIC velmora::system velmora::platform)

set(VELMORA_WEB_PACK "" CACHE PATH "The resource pack the native build generated (build/assets)")
if(NOT VELMORA_WEB_PACK OR NOT EXISTS ${VELMORA_WEB_PACK}/manifest.txt)
  message(FATAL_ERROR "the page needs the resource pack: -DVELMORA_WEB_PACK=<native build>/assets")
endif()

add_executable(velmora ${CMAKE_CURRENT_SOURCE_DIR}/web/main.cpp ${CMAKE_CURRENT_SOURCE_DIR}/web/WebHost.cpp)
set_target_properties(velmora PROPERTIES SUFFIX ".html")
velmora_own_code(velmora)
target_link_libraries(velmora PRIVATE velmora_desktop_host velmora::system velmora::platform)
set(web_dir ${CMAKE_CURRENT_SOURCE_DIR}/web)
target_link_options(velmora PRIVATE
  -sUSE_WEBGL2=0 -sFULL_ES2=0 -sMIN_WEBGL_VERSION=1
  -sALLOW_MEMORY_GROWTH=1 -Wno-pthreads-mem-growth -sINITIAL_MEMORY=134217728
  # The preloader, the texture loader, the settings writer and up to eight PNG bands
  # at once: workers made up front, since a thread asked for later starts only once
  # the page's thread is free again.
  -sPTHREAD_POOL_SIZE=12
  -sEXPORTED_FUNCTIONS=_main,_velmora_web_step -sEXPORTED_RUNTIME_METHODS=ccall,FS
  -lidbfs.js
  "SHELL:--pre-js ${web_dir}/storage.js" "SHELL:--shell-file ${web_dir}/shell.html" -sMINIFY_HTML=0
  "SHELL:--preload-file ${VELMORA_WEB_PACK}@/assets"
  # The pack's generator leaves its CMake files beside the pictures.
  "SHELL:--exclude-file ${VELMORA_WEB_PACK}/CMakeFiles"
  "SHELL:--exclude-file ${VELMORA_WEB_PACK}/cmake_install.cmake")
set_property(TARGET velmora APPEND PROPERTY LINK_DEPENDS
  ${web_dir}/storage.js ${web_dir}/shell.html ${VELMORA_WEB_PACK}/manifest.txt)
