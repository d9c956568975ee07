# Reference libraries that tests compare against (never linked into pixtrel_core).
find_package(ZLIB)
if(TARGET test_streams AND ZLIB_FOUND)
  target_link_libraries(test_streams PRIVATE ZLIB::ZLIB)
  target_compile_definitions(test_streams PRIVATE PIXTREL_HAVE_ZLIB=1)
endif()
