# Runs a scripted headless session and counts the session timer's requests to the
# host (more-games data, action 21; the rating check, action 22): REQUESTS of each,
# and no error line.
execute_process(COMMAND ${PROGRAM} --headless --frames 300 --size 384x512 --script ${SCRIPT}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(log "${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the session failed (${status}):\n${log}")
endif()
if(log MATCHES "(^|\n)E/[^\n]*")
  message(FATAL_ERROR "the session logged an error: ${CMAKE_MATCH_0}")
endif()
foreach(action 21 22)
  string(REGEX MATCHALL "action ${action} " found "${log}")
  list(LENGTH found count)
  if(NOT count EQUAL REQUESTS)
    message(FATAL_ERROR "action ${action} was asked ${count} times, not ${REQUESTS}:\n${log}")
  endif()
endforeach()
if(NOT log MATCHES "ran [0-9]+ frames")
  message(FATAL_ERROR "the session did not run its frames:\n${log}")
endif()
message(STATUS "${REQUESTS} session request(s) of each kind")
