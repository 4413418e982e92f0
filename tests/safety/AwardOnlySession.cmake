# A headless session where the award button of the title scene is tapped and nothing
# else: the host must hear nothing more than in the same session without the tap,
# but for the gate's own report that it was shown (which the desktop host keeps in
# a file on the machine). Each run starts on fresh settings, so the gate is on.
function(run_session name script)
  set(root ${OUT}/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  set(args --headless --frames 420)
  if(script)
    list(APPEND args --script ${script})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${root} XDG_DATA_HOME=${root}/data
                          XDG_PICTURES_DIR=${root}/Pictures TMPDIR=${root} SDL_AUDIODRIVER=dummy
                          ${PROGRAM} ${args}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(log "${out}${err}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${name} session failed (${status}):\n${log}")
  endif()
  if(log MATCHES "(^|\n)E/[^\n]*")
    message(FATAL_ERROR "the ${name} session logged an error: ${CMAKE_MATCH_0}")
  endif()
  # What the desktop host heard, one line a request.
  string(REGEX MATCHALL "I/desktop: [^\n]*" heard "${log}")
  set(${name}_heard "${heard}" PARENT_SCOPE)
  set(${name}_root "${root}" PARENT_SCOPE)
endfunction()

run_session(untouched "")
run_session(award ${SCRIPT})

set(extra ${award_heard})
foreach(line IN LISTS untouched_heard)
  list(FIND extra "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the tapped session lacks '${line}'")
  endif()
  list(REMOVE_AT extra ${at})
endforeach()
if(NOT extra STREQUAL "I/desktop: event parentControl,show")
  message(FATAL_ERROR "after the award tap the host heard more than the gate's report: '${extra}'")
endif()
# The report stayed on the machine: a line in the local analytics log.
file(READ ${award_root}/data/velmora/analytics/events.jsonl events)
if(NOT events MATCHES "\"event\":\"parentControl\",\"attributes\":\\[\"show\"\\]")
  message(FATAL_ERROR "no local analytics line for the gate: ${events}")
endif()
message(STATUS "the award tap opened the gate and sent nothing: ${extra}")
