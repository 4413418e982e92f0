# Runs the Android-shaped Java driver and reads what the game logged on the way:
# the driver's own checks decide, and the game's log must show the refused
# off-thread call and no error line.
file(REMOVE_RECURSE ${WRITABLE})
file(MAKE_DIRECTORY ${WRITABLE})
execute_process(
  COMMAND ${JAVA} -Xcheck:jni -Djava.library.path=${EGL_DIR} -cp ${CLASSES} velmora.test.AndroidDriver ${LIBRARY} ${PACK} ${WRITABLE} ${SHOTS}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT status EQUAL 0)
  message("${err}")
  message(FATAL_ERROR "the driver failed (${status}); screenshots in ${SHOTS}")
endif()
foreach(expected "onDrawFrame off the GL thread; ignored")
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message("${err}")
    message(FATAL_ERROR "the game's log lacks '${expected}'")
  endif()
endforeach()
if(err MATCHES "(^|\n)E/[^\n]*")
  message(FATAL_ERROR "the game logged an error: ${CMAKE_MATCH_0}")
endif()
