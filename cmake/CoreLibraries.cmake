# External libraries of pixtrel_core (included from src/CMakeLists.txt after pixtrel_core exists).
# Each is linked PUBLIC so that tests, benchmarks and fuzz targets see the same headers.

# JPEG codec.
find_package(JPEG REQUIRED)
target_link_libraries(pixtrel_core PUBLIC JPEG::JPEG)

# EXIF and IPTC metadata of JPEG files.
find_package(exiv2 CONFIG QUIET)
if(TARGET exiv2lib)
  target_link_libraries(pixtrel_core PUBLIC exiv2lib)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(EXIV2 REQUIRED IMPORTED_TARGET exiv2)
  target_link_libraries(pixtrel_core PUBLIC PkgConfig::EXIV2)
endif()

# GIF codec.
find_package(GIF 5 REQUIRED)
target_link_libraries(pixtrel_core PUBLIC GIF::GIF)

# Windows metafile player (drawing through its own raster device).
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBWMF REQUIRED IMPORTED_TARGET libwmf)
target_link_libraries(pixtrel_core PRIVATE PkgConfig::LIBWMF)
