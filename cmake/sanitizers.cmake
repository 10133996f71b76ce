# OVFX_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer on every target of the build,
# the module included. The module is a shared object that the test programs load with dlopen:
# every executable links the sanitizer runtime itself, so the module finds it already loaded
# and nothing needs LD_PRELOAD.
#
# OVFX_FUZZ: the clang build of the fuzzers. Libraries get coverage instrumentation for
# libFuzzer together with both sanitizers; each fuzzer links libFuzzer's main.
option(OVFX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(OVFX_FUZZ "Build the libFuzzer targets (clang)" OFF)

set(OVFX_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)

if(OVFX_SANITIZE)
  add_compile_options(${OVFX_SANITIZER_FLAGS} -g)
  add_link_options(-fsanitize=address,undefined)
endif()

if(OVFX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "the fuzz build needs clang (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link ${OVFX_SANITIZER_FLAGS} -g)
  add_link_options(-fsanitize=address,undefined)
endif()
