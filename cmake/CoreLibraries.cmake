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

# Windows metafile player (drawing through its own raster device). Linked from its static
# archive: the shared library hides the function that frees the picture it hands back, and
# without it every load would leak that picture.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBWMF REQUIRED libwmf)
find_library(PIXTREL_LIBWMF_ARCHIVE NAMES libwmf.a REQUIRED)
set(pixtrel_libwmf_dependencies ${LIBWMF_LIBRARIES})
list(REMOVE_ITEM pixtrel_libwmf_dependencies wmf)
target_link_libraries(pixtrel_core PRIVATE ${PIXTREL_LIBWMF_ARCHIVE} ${pixtrel_libwmf_dependencies})
target_include_directories(pixtrel_core PRIVATE ${LIBWMF_INCLUDE_DIRS})

# Glyph outlines of the fonts that metafile text names, and the matching of a named face to an
# installed font file.
# Their headers are given to the one file that uses them, so the rest of the core keeps its
# compile flags (fontconfig's are in the standard place).
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
target_link_libraries(pixtrel_core PRIVATE ${FREETYPE_LIBRARIES} ${Fontconfig_LIBRARIES})
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/formats/metafile/MetafileFont.cpp PROPERTIES
  INCLUDE_DIRECTORIES "${FREETYPE_INCLUDE_DIRS}")
