# `--gate off` holds for the run it is given to: the settings the run leaves behind
# still have the grown-up's gate on (a test run once turned it off for good on the
# machine it ran on), and a gate stored off is not turned on by `--gate on`.
set(folder ${OUT}/velmora)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${OUT} ${PROGRAM} --headless --frames 30 --gate off
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT "${out}${err}" MATCHES "ran 30 frames")
  message(FATAL_ERROR "the run with --gate off failed: ${status}\n${out}${err}")
endif()
if(EXISTS ${folder}/UserDefault.plist)
  file(READ ${folder}/UserDefault.plist settings)
  if(settings MATCHES "parentalGate")
    message(FATAL_ERROR "--gate off was stored in the settings:\n${settings}")
  endif()
endif()
file(WRITE ${folder}/UserDefault.plist [=[<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>parentalGate</key><false/></dict></plist>
]=])
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${OUT} ${PROGRAM} --headless --frames 30 --gate on
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${folder}/UserDefault.plist settings)
if(NOT status EQUAL 0 OR NOT settings MATCHES "<key>parentalGate</key>[ \t\r\n]*<false/>")
  message(FATAL_ERROR "--gate on changed the stored choice (${status}):\n${settings}\n${err}")
endif()
message(STATUS "the stored choice is the grown-up's, whatever a run was given")
