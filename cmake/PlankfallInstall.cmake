# What `cmake --install` puts where (GNU layout below the prefix):
#   bin/plankfall, bin/plankfall-sim            the game and its level tool
#   share/plankfall/                            the packaged data folder (build/data)
#   share/applications/plankfall.desktop        the menu entry
#   share/icons/hicolor/NxN/apps/plankfall.png  the icon, drawn by the art pipeline
#   share/metainfo/ID.metainfo.xml              AppStream metadata for software centres
# The AppStream ID is reverse-DNS (PF_APP_ID); the menu entry keeps the executable's name, which
# is also the window's X11 class and Wayland app id, so desktops match the window to the entry.
# The installed game finds share/plankfall from bin/ by itself (engine FileUtils), so no
# path is compiled in and the tree can be moved as a whole.
include(GNUInstallDirs)
set(PF_APP_ID org.plankfall.Plankfall)

install(TARGETS plankfall plankfall-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The trailing slash installs the folder's contents, not the folder. A cross build's data
# folder is a link to a native build's: follow it.
install(DIRECTORY ${PF_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/${PF_APP_FOLDER}
        USE_SOURCE_PERMISSIONS)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/plankfall.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/packaging/plankfall.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${PF_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${PF_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

if(PF_ICON_DIR)
  install(DIRECTORY ${PF_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()
