# Code for CPUs with AVX2 sits in object libraries of its own, compiled with -mavx2 alone:
# never FMA, so that every product is rounded before its sum. Its symbols stay inside the
# library that links it; every such object is listed in the global property
# OVFX_AVX2_OBJECTS, which tests/common/check_isa_objects.cmake holds to defining none weak.
function(ovfx_add_avx2_object name)
  add_library(${name} OBJECT ${ARGN})
  target_compile_options(${name} PRIVATE -mavx2)
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  set_property(GLOBAL APPEND PROPERTY OVFX_AVX2_OBJECTS ${name})
endfunction()
