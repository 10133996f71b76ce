# OVFX_MODULE_VERSION: the module's product version ("8.0.0"), read from its version resource,
# which is where it is written. In script mode (cmake -P) it prints the version.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../resources/version_resource.rc OVFX_PRODUCT_VERSION_LINE
  REGEX "VALUE \"ProductVersion\", \"[0-9.]+\"")
string(REGEX REPLACE ".*\"ProductVersion\", \"([0-9.]+)\".*" "\\1" OVFX_MODULE_VERSION "${OVFX_PRODUCT_VERSION_LINE}")
if(NOT OVFX_MODULE_VERSION MATCHES "^[0-9]+(\\.[0-9]+)*$")
  message(FATAL_ERROR "no ProductVersion in resources/version_resource.rc")
endif()
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${OVFX_MODULE_VERSION})
endif()
