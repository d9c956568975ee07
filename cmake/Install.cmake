# `cmake --install`: the programs, and what makes a packaged Pixtrel known to the desktop (its
# desktop entry, icons in the hicolor theme, and the MIME types of the formats the system does
# not know).
include(GNUInstallDirs)

foreach(program IN ITEMS Pixtrel Zelvik pixtrel-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The project's plug-ins, where the programs look for installed ones: <prefix>/lib/pixtrel/plugins
# (image formats) and <prefix>/lib/pixtrel/ProcessingPlugins.
get_property(plugin_targets GLOBAL PROPERTY PIXTREL_PLUGIN_TARGETS)
foreach(entry IN LISTS plugin_targets)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 plugin)
  list(GET parts 1 kind)
  install(TARGETS ${plugin} LIBRARY DESTINATION lib/pixtrel/${kind})
endforeach()

if(PIXTREL_BUILD_UI)
  # Beside the program: Pixtrel looks for its language files in its own folder.
  install(FILES ${PROJECT_SOURCE_DIR}/data/0419_Russian.lrs.txt DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/data/pixtrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/data/pixtrel-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME pixtrel.xml)
  foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/data/icons/pixtrel-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME pixtrel.png)
  endforeach()
endif()
