# The touch behaviour and the toolkit actions with just the helpers they call,
# built once for the touch and the action tests (whichever folder comes first).
if(NOT TARGET toolkit_qzbase_under_test)
  set(toolkit_dir ${PROJECT_SOURCE_DIR}/toolkit)
  file(GLOB qzbase_sources CONFIGURE_DEPENDS ${toolkit_dir}/QZBase*.cpp ${toolkit_dir}/QZActions*.cpp)
  add_library(toolkit_qzbase_under_test STATIC ${qzbase_sources}
    ${toolkit_dir}/QZUtilsLog.cpp ${toolkit_dir}/QZUtilsTime.cpp ${toolkit_dir}/QZUtilsNodes.cpp
    ${toolkit_dir}/QZUtilsSound.cpp)
  velmora_own_code(toolkit_qzbase_under_test)
  target_link_libraries(toolkit_qzbase_under_test PUBLIC velmora::platform_core velmora::platform_render
    velmora::platform_audio velmora::platform_data)
endif()
