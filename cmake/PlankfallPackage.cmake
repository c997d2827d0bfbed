# `cpack` in a build folder (scripts/package does it for the release preset) makes the Debian
# package of what `cmake --install` installs, below /usr. Its dependencies are the shared
# libraries the executables link, found by dpkg-shlibdeps, plus what SDL loads at run time:
# the EGL loader with Mesa's EGL and its drivers for the GL ES context, and the system's copy of the
# fonts.
# The package holds no maintainer scripts: removing it removes exactly its own files, never
# the player's saves (~/.local/share/plankfall, written by the game, not by the package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plankfall)
set(CPACK_PACKAGE_VENDOR "The Plankfall developers")
set(CPACK_PACKAGE_CONTACT "Plankfall maintainers <maintainers@users.noreply.c-seed-bc1854a4.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Each level shows textured boxes resting on platforms, and every swipe is a\n"
    "straight cut that splits each box it crosses into two pieces, which tumble\n"
    "under gravity. A level is won when enough of the gift boxes has fallen off\n"
    "the board. Ninety levels in three themes, stars and coins, three power-ups,\n"
    "animated menus, sound and music.\n"
    ".\n"
    "The package also holds plankfall-sim, which plays and verifies the levels\n"
    "without a window.")
string(CONCAT CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped executables. No -dbgsym package: cpack 3.25 writes one whose md5sums list the staging
# folder's absolute paths and which has no copyright or changelog (lintian errors).
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# fonts-liberation: the package links its Liberation Sans files instead of carrying copies.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgl1-mesa-dri, fonts-liberation")
# The summary is the Description line's synopsis; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Debian's layout on top of the install tree (cmake/PlankfallDebianLayout.cmake): the executables
# in /usr/games, the fonts as links to fonts-liberation's.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PlankfallDebianLayout.cmake)
# Only this project's install rules (no test or third-party components).
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
# Relative to the folder cpack runs in.
set(CPACK_OUTPUT_FILE_PREFIX package)
include(CPack)
