# What `cmake --install` puts where (GNU layout below the prefix):
#   bin/plankfall, bin/plankfall-sim            the game and its level tool
#   share/plankfall/                            the packaged data folder (build/data)
#   share/applications/plankfall.desktop        the menu entry
#   share/icons/hicolor/NxN/apps/plankfall.png  the icon, drawn by the art pipeline
#   share/metainfo/ID.metainfo.xml              AppStream metadata for software centres
#   share/doc/plankfall/                        copyright, changelog.gz, licenses/, screenshots/
#   share/man/man6/                             the manual pages (with help2man)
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

if(PF_ICON_DIR)
  install(DIRECTORY ${PF_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# The documentation a distribution ships beside the game (share/doc/plankfall/): the copyright file
# (machine-readable), the changelog (gzip -9n, as Debian wants it, so the bytes do not depend on
# the build's time), the licence texts the credits point at, and the screenshots the build draws.
set(PF_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${PF_APP_FOLDER})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${PF_DOC_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/licenses/ DESTINATION ${PF_DOC_DIR}/licenses)
find_program(PF_GZIP gzip)
if(PF_GZIP)
  set(pf_changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  add_custom_command(OUTPUT ${pf_changelog_gz}
    COMMAND ${PF_GZIP} -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${pf_changelog_gz}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
    COMMENT "Changelog changelog.gz")
  add_custom_target(pf_changelog ALL DEPENDS ${pf_changelog_gz})
  install(FILES ${pf_changelog_gz} DESTINATION ${PF_DOC_DIR})
endif()

# Manual pages (section 6, games) made from the executables' own --help and --version, so they
# never drift from the options; without help2man there are none.
find_program(PF_HELP2MAN help2man)
if(PF_HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
  set(pf_man_pages)
  foreach(exe plankfall plankfall-sim)
    set(page ${CMAKE_BINARY_DIR}/packaging/man/${exe}.6.gz)
    if(exe STREQUAL plankfall)
      set(name "physics puzzle game: slice the gift boxes so they fall off the board")
    else()
      set(name "plays, verifies and measures Plankfall levels without a window")
    endif()
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/man
      COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
              ${PF_HELP2MAN} --no-info --no-discard-stderr --section 6 --name "${name}"
              --version-string ${PROJECT_VERSION} --output ${CMAKE_BINARY_DIR}/packaging/man/${exe}.6
              $<TARGET_FILE:${exe}>
      COMMAND ${PF_GZIP} -9nf ${CMAKE_BINARY_DIR}/packaging/man/${exe}.6
      DEPENDS ${exe}
      COMMENT "Manual page ${exe}.6"
      VERBATIM)
    list(APPEND pf_man_pages ${page})
  endforeach()
  add_custom_target(pf_man_pages ALL DEPENDS ${pf_man_pages})
  install(FILES ${pf_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

# Screenshots for the AppStream metadata, drawn by the game itself (headless, the software GL)
# from the data folder just built: level 1 mid-cut, level 43 and level 78. Software centres fetch
# them from PF_SCREENSHOT_URL, where the project publishes the installed copies.
option(PF_SCREENSHOTS "Draw the AppStream screenshots with the game at build time" ON)
set(PF_SCREENSHOT_URL "https://plankfall.example/screenshots/${PROJECT_VERSION}"
    CACHE STRING "Where the screenshots are published (AppStream image URLs)")
set(PF_HOMEPAGE_URL "https://plankfall.example" CACHE STRING "The project's home page (AppStream)")
# name | level | frames | swipe (FRAME:X1,Y1,X2,Y2:FRAMES, or -) | caption
set(pf_screenshots
  "level-1|1|80|60:120,520,560,470:12|Level 1: a cut splits the gift box"
  "level-43|43|60|-|Level 43: the second theme"
  "level-78|78|60|-|Level 78: a conveyor chain in the third theme")
set(PF_METAINFO_SCREENSHOTS "")
set(pf_screenshot_files)
foreach(entry IN LISTS pf_screenshots)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 level)
  list(GET fields 2 frames)
  list(GET fields 3 swipe)
  list(GET fields 4 caption)
  set(type "")
  if(name STREQUAL "level-1")
    set(type " type=\"default\"")
  endif()
  string(APPEND PF_METAINFO_SCREENSHOTS
    "    <screenshot${type}>\n"
    "      <caption>${caption}</caption>\n"
    "      <image type=\"source\" width=\"640\" height=\"960\">${PF_SCREENSHOT_URL}/${name}.png</image>\n"
    "    </screenshot>\n")
  if(PF_SCREENSHOTS AND TARGET plankfall AND NOT CMAKE_CROSSCOMPILING AND NOT PF_SANITIZE)
    set(out ${CMAKE_BINARY_DIR}/screenshots/${name}.png)
    set(swipe_args)
    if(NOT swipe STREQUAL "-")
      set(swipe_args --swipe ${swipe})
    endif()
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/screenshots/save-${name}
      COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
              $<TARGET_FILE:plankfall> --headless --mute --data ${PF_DATA_DIR}
              --save-dir ${CMAKE_BINARY_DIR}/screenshots/save-${name} --level ${level} ${swipe_args}
              --frames ${frames} --screenshot ${out}
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/screenshots/save-${name}
      DEPENDS plankfall pf_data
      COMMENT "Screenshot ${name}.png"
      VERBATIM)
    list(APPEND pf_screenshot_files ${out})
  endif()
endforeach()
string(REGEX REPLACE "\n$" "" PF_METAINFO_SCREENSHOTS "${PF_METAINFO_SCREENSHOTS}")
if(pf_screenshot_files)
  add_custom_target(pf_screenshots ALL DEPENDS ${pf_screenshot_files})
  install(FILES ${pf_screenshot_files} DESTINATION ${PF_DOC_DIR}/screenshots)
endif()

configure_file(${CMAKE_SOURCE_DIR}/packaging/plankfall.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${PF_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${PF_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
