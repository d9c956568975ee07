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

# OpenCV core + imgproc: the reference of the spatial filters' tests.
find_path(OPENCV_TEST_INCLUDE_DIR opencv2/imgproc.hpp PATH_SUFFIXES opencv4)
find_library(OPENCV_TEST_CORE_LIBRARY opencv_core)
find_library(OPENCV_TEST_IMGPROC_LIBRARY opencv_imgproc)
if(TARGET test_processing)
  if(NOT (OPENCV_TEST_INCLUDE_DIR AND OPENCV_TEST_CORE_LIBRARY AND OPENCV_TEST_IMGPROC_LIBRARY))
    message(FATAL_ERROR "test_processing needs OpenCV (libopencv-imgproc-dev) as its reference")
  endif()
  target_include_directories(test_processing SYSTEM PRIVATE ${OPENCV_TEST_INCLUDE_DIR})
  target_link_libraries(test_processing PRIVATE ${OPENCV_TEST_IMGPROC_LIBRARY} ${OPENCV_TEST_CORE_LIBRARY})
endif()

# libpng: one of the readers that files of the PNG writer must satisfy.
find_package(PNG)
if(TARGET test_formats)
  if(NOT PNG_FOUND)
    message(FATAL_ERROR "test_formats needs libpng (libpng-dev) as a reference reader")
  endif()
  target_link_libraries(test_formats PRIVATE PNG::PNG)
endif()
