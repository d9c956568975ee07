# Reference libraries that tests compare against (never linked into pixtrel_core).
find_package(ZLIB)
if(TARGET test_streams AND ZLIB_FOUND)
  target_link_libraries(test_streams PRIVATE ZLIB::ZLIB)
  target_compile_definitions(test_streams PRIVATE PIXTREL_HAVE_ZLIB=1)
endif()

# FFTW: the reference of the map transforms' tests and benchmarks.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(FFTW3 QUIET IMPORTED_TARGET fftw3)
endif()
if(TARGET test_maps)
  if(NOT FFTW3_FOUND)
    message(FATAL_ERROR "test_maps needs FFTW (libfftw3-dev) as its reference")
  endif()
  target_link_libraries(test_maps PRIVATE PkgConfig::FFTW3)
endif()
