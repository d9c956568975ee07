# The fuzz targets (fuzz/<name>.cpp, seed corpus tests/data/fuzz/<name>/), for the libFuzzer build
# (fuzz/CMakeLists.txt) and the corpus replay tests of the ordinary build (tests/CMakeLists.txt).
file(GLOB pixtrel_fuzz_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)

# Adds executable Target made of fuzz target Name and the further sources given.
function(pixtrel_add_fuzz_executable target name)
  add_executable(${target} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}.cpp ${ARGN})
  target_link_libraries(${target} PRIVATE pixtrel_core)
  # Zelvik's RTF reader and writer are plain C++ (the tray tool's only Qt-free part): their
  # sources go straight into their target, which links nothing of Qt.
  if(name STREQUAL "RtfReaderFuzz")
    file(GLOB rtf_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/traytool/rtf/*.cpp)
    target_sources(${target} PRIVATE ${rtf_sources})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/traytool)
  endif()
  # Readers of what people type for pixtrel-cli: plain C++ of the catalogue and the command line.
  if(name STREQUAL "ColorTextFuzz")
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/app/operations/catalogue/ColorText.cpp)
  elseif(name STREQUAL "StepsTextFuzz")
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/cli/ApplyArguments.cpp)
  endif()
endfunction()
