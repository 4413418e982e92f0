# Settings every target of our own code shares: warnings as errors and includes
# by path from the repository root ("platform/scene/Node.h").
function(velmora_own_code target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# Adds the .cpp files of one folder (not recursive) to a target.
function(velmora_add_folder target folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  target_sources(${target} PRIVATE ${sources})
endfunction()
