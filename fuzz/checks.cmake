# The properties that the fuzzers check, as libraries: linked by the fuzzers (the fuzz build)
# and by the regression tests that replay the fuzzers' findings (the normal builds).
include_guard(GLOBAL)
set(OVFX_FUZZ_DIR ${CMAKE_SOURCE_DIR}/fuzz)
set(OVFX_OVHOST_DIR ${CMAKE_SOURCE_DIR}/ovhost)

add_library(ovfx_fuzz_pixel_check STATIC ${OVFX_FUZZ_DIR}/pixel_processor_check.cpp)
target_link_libraries(ovfx_fuzz_pixel_check PUBLIC ovfx_renderer)

add_library(ovfx_fuzz_param_check STATIC ${OVFX_FUZZ_DIR}/param_changed_check.cpp)
target_link_libraries(ovfx_fuzz_param_check PUBLIC ovfx_params ovfx_test_host)

# Every refusal's message is shown escaped and cut, whichever reader wrote it.
add_library(ovfx_fuzz_message_check STATIC ${OVFX_FUZZ_DIR}/message_check.cpp)
target_link_libraries(ovfx_fuzz_message_check PUBLIC ovfx_looks)

# Look files, loaded into the controls that the module's parameter definitions give in-process.
add_library(ovfx_fuzz_look_check STATIC
  ${OVFX_FUZZ_DIR}/look_file_check.cpp
)
target_link_libraries(ovfx_fuzz_look_check PUBLIC ovfx_fuzz_message_check ovfx_effect_session)

# ovhost's readers are Linux code (libpng, libjpeg, /proc); the in-memory file needs memfd_create.
if(NOT WIN32)
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)
  # As in ovhost/CMakeLists.txt: a 32-bit build takes the i386 packages, whose version files
  # look at the pointer size that CMake probed without -m32.
  set(ovfx_probed_pointer_size ${CMAKE_SIZEOF_VOID_P})
  if(OVFX_TARGET STREQUAL "linux32")
    set(CMAKE_SIZEOF_VOID_P 4)
  endif()
  find_package(TIFF REQUIRED)
  find_package(ZLIB REQUIRED)
  # Debian installs OpenEXR's headers for one architecture, the 32-bit ovhost's: the other
  # builds check every reader but that one.
  if(OVFX_TARGET STREQUAL "linux32")
    find_package(OpenEXR REQUIRED)
  endif()
  set(CMAKE_SIZEOF_VOID_P ${ovfx_probed_pointer_size})
  add_library(ovfx_fuzz_reader_check STATIC
    ${OVFX_FUZZ_DIR}/image_reader_check.cpp
    ${OVFX_OVHOST_DIR}/media/input_stream.cpp
    ${OVFX_OVHOST_DIR}/media/jpeg_file.cpp
    ${OVFX_OVHOST_DIR}/media/jpeg_metadata.cpp
    ${OVFX_OVHOST_DIR}/media/png_file.cpp
    ${OVFX_OVHOST_DIR}/media/png_metadata.cpp
    ${OVFX_OVHOST_DIR}/media/png_stream.cpp
    ${OVFX_OVHOST_DIR}/media/sample_depth.cpp
    ${OVFX_OVHOST_DIR}/media/tiff_file.cpp
    ${OVFX_OVHOST_DIR}/media/whole_stream.cpp
    ${OVFX_OVHOST_DIR}/media/y4m_writer.cpp
  )
  target_link_libraries(ovfx_fuzz_reader_check PUBLIC ovfx_fuzz_message_check ovfx_y4m ovfx_looks ovfx_conversion PNG::PNG JPEG::JPEG
    TIFF::TIFF ZLIB::ZLIB)
  if(OpenEXR_FOUND)
    target_sources(ovfx_fuzz_reader_check PRIVATE ${OVFX_OVHOST_DIR}/media/exr_file.cpp)
    target_link_libraries(ovfx_fuzz_reader_check PUBLIC OpenEXR::OpenEXR)
    target_compile_definitions(ovfx_fuzz_reader_check PUBLIC OVFX_FUZZ_OPENEXR=1)
  endif()
endif()
