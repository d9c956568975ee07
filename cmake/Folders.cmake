# Sources are picked up per folder so that adding a module needs no CMake edit.
# pixtrel_core takes every .cpp under the core folders except those in a ui/ subfolder;
# pixtrel_ui takes the ui/ subfolders. src/app/main/ holds the Pixtrel program's entry point and
# is built by its own CMakeLists.txt.
set(PIXTREL_CORE_FOLDERS image streams formats maps expr processing app plugins)

function(pixtrel_collect_sources out_core out_ui)
  set(core "")
  set(ui "")
  foreach(folder IN LISTS PIXTREL_CORE_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
    foreach(f IN LISTS found)
      if(f MATCHES "/src/app/main/")
        continue()
      elseif(f MATCHES "/ui/")
        list(APPEND ui "${f}")
      else()
        list(APPEND core "${f}")
      endif()
    endforeach()
  endforeach()
  set(${out_core} "${core}" PARENT_SCOPE)
  set(${out_ui} "${ui}" PARENT_SCOPE)
endfunction()

# The core must build and run without the window system: refuse any Qt include in it.
function(pixtrel_forbid_qt_includes)
  foreach(f IN LISTS ARGN)
    get_filename_component(dir "${f}" DIRECTORY)
    file(GLOB headers "${dir}/*.h")
    foreach(src IN ITEMS ${f} ${headers})
      file(STRINGS "${src}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*<Q[A-Za-z]*(/|>)")
      if(hits)
        message(FATAL_ERROR "pixtrel_core must not use Qt: ${src}: ${hits}")
      endif()
    endforeach()
  endforeach()
endfunction()
