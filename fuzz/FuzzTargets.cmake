# The fuzz targets (fuzz/<name>.cpp, seed corpus tests/data/fuzz/<name>/), for the libFuzzer build
# (fuzz/CMakeLists.txt) and the corpus replay tests of the ordinary build (tests/CMakeLists.txt).
file(GLOB pixtrel_fuzz_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)

# Plain C++ from outside the core that a target reads, by target name: Zelvik's RTF reader and
# writer (the tray tool's only Qt-free part), and the readers of what people type for pixtrel-cli.
# They go straight into their target, which links nothing of Qt.
file(GLOB pixtrel_fuzz_extra_RtfReaderFuzz CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/traytool/rtf/*.cpp)
set(pixtrel_fuzz_includes_RtfReaderFuzz ${PROJECT_SOURCE_DIR}/src/traytool)
set(pixtrel_fuzz_extra_ColorTextFuzz ${PROJECT_SOURCE_DIR}/src/app/operations/catalogue/ColorText.cpp)
set(pixtrel_fuzz_extra_StepsTextFuzz ${PROJECT_SOURCE_DIR}/src/cli/ApplyArguments.cpp)

# The targets of the project's format plug-ins load the plug-in built in this tree.
set(pixtrel_fuzz_plugins_TiffPluginFuzz tiff)
set(pixtrel_fuzz_plugins_WebPPluginFuzz webp)

# Adds executable Target made of fuzz target Name, the sources it reads from outside the core and
# the further sources given.
function(pixtrel_add_fuzz_executable target name)
  add_executable(${target} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}.cpp ${pixtrel_fuzz_extra_${name}} ${ARGN})
  target_link_libraries(${target} PRIVATE pixtrel_core)
  target_include_directories(${target} PRIVATE ${pixtrel_fuzz_includes_${name}})
  if(pixtrel_fuzz_plugins_${name})
    add_dependencies(${target} ${pixtrel_fuzz_plugins_${name}})
    target_compile_definitions(${target} PRIVATE PIXTREL_PLUGIN_DIR="${PROJECT_BINARY_DIR}/bin/plugins")
  endif()
endfunction()
