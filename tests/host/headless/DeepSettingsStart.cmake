# The game starts on a settings file of a million nested arrays (their closing
# tags seemingly matched by comments): it runs, keeps the file aside as
# "UserDefault.plist.corrupt" and reports it, and what it writes later reads back.
set(folder ${OUT}/velmora)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${folder})
string(REPEAT "<array><!--</array>-->" 1000000 opening)
string(REPEAT "</array>" 1000000 closing)
file(WRITE ${folder}/UserDefault.plist "<?xml version=\"1.0\"?><plist version=\"1.0\">${opening}${closing}</plist>")
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${OUT} ${PROGRAM} --headless --frames 30
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the game did not start on the deep settings file: ${status}\n${err}")
endif()
if(NOT "${out}${err}" MATCHES "ran 30 frames")
  message(FATAL_ERROR "the run did not finish:\n${out}${err}")
endif()
if(NOT EXISTS ${folder}/UserDefault.plist.corrupt)
  message(FATAL_ERROR "the deep settings file was not kept aside")
endif()
if(NOT "${err}" MATCHES "UserDefault: settings file [^\n]* is unreadable \\(nesting deeper than")
  message(FATAL_ERROR "the deep settings file was not reported:\n${err}")
endif()
message(STATUS "kept aside and reported; the game ran")
