# Sources are picked up per folder so that adding a module needs no CMake edit.
# pixtrel_core takes every .cpp under the core folders except those in a ui/ subfolder;
# pixtrel_ui takes the ui/ subfolders. src/app/main/ holds the Pixtrel program's entry point and
# is built by its own CMakeLists.txt.
set(PIXTREL_CORE_FOLDERS base image streams formats maps expr processing plugins app)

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

# The layer table: each folder of src/ and the folders its files may include. A folder's rule
# is the one of its longest listed prefix. Layers include downwards only:
#   base <- streams <- image <- formats, maps, expr, processing <- plugins <- app <- cli, ui
# The multi-core framework (base/multicore) needs nothing above the base layer, so it lives there.
# Zelvik (traytool) shares nothing with Pixtrel.
set(PIXTREL_LAYER_RULES
  "base:base"
  "streams:base streams"
  "image:base streams image"
  "expr:base streams image expr"
  "maps:base streams image expr maps"
  "formats:base streams image expr maps formats"
  "processing:base streams image expr maps formats processing"
  "plugins:base streams image expr maps formats processing plugins"
  "app:base streams image expr maps formats processing plugins app"
  "cli:base streams image expr maps formats processing plugins app cli"
  "traytool:traytool")
set(PIXTREL_LAYER_FOLDERS base streams image expr maps formats processing plugins app cli traytool)

# Refuses (at configure time) an include that goes up or sideways against the layer table.
# Only includes whose first path component names a folder of src/ are checked; app/ui may
# include anything of Pixtrel (it is the top).
function(pixtrel_check_layers src_root)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${src_root}/*.h" "${src_root}/*.cpp")
  string(REPLACE ";" "|" top_alternatives "${PIXTREL_LAYER_FOLDERS}")
  foreach(f IN LISTS files)
    file(RELATIVE_PATH rel "${src_root}" "${f}")
    if(rel MATCHES "(^|/)ui/" OR rel MATCHES "^app/main/")
      continue()
    endif()
    set(rule_folder "")
    set(allowed "")
    foreach(rule IN LISTS PIXTREL_LAYER_RULES)
      string(FIND "${rule}" ":" colon)
      string(SUBSTRING "${rule}" 0 ${colon} folder)
      math(EXPR after "${colon} + 1")
      string(SUBSTRING "${rule}" ${after} -1 list)
      string(LENGTH "${folder}" folder_length)
      string(LENGTH "${rule_folder}" best_length)
      if(rel MATCHES "^${folder}/" AND folder_length GREATER best_length)
        set(rule_folder "${folder}")
        set(allowed "${list}")
      endif()
    endforeach()
    if(NOT rule_folder)
      continue()
    endif()
    file(STRINGS "${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${top_alternatives})/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" path "${line}")
      set(ok FALSE)
      string(REPLACE " " ";" allowed_list "${allowed}")
      foreach(prefix IN LISTS allowed_list)
        if(path MATCHES "^${prefix}/")
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        message(FATAL_ERROR "Layer rule broken: src/${rule_folder}/ may include only "
          "${allowed}; src/${rel} includes \"${path}\"")
      endif()
    endforeach()
  endforeach()
endfunction()
