# `cpack` in a build folder (scripts/package does it for the release preset) makes the Debian
# package of what `cmake --install` installs, below /usr. Its dependencies are the shared
# libraries the executables link, found by dpkg-shlibdeps, plus what SDL loads at run time:
# the EGL loader with Mesa's EGL and its drivers for the GL ES context.
# The package holds no maintainer scripts: removing it removes exactly its own files, never
# the player's saves (~/.local/share/plankfall, written by the game, not by the package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plankfall)
set(CPACK_PACKAGE_VENDOR "The Plankfall developers")
set(CPACK_PACKAGE_CONTACT "Plankfall maintainers <maintainers@users.noreply.c-seed-bc1854a4.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Each level shows textured boxes resting on platforms, and every swipe is a straight cut that\n"
    "splits each box it crosses into two pieces, which tumble under gravity. A level is won\n"
    "when enough of the gift boxes has fallen off the board. Ninety levels in three themes,\n"
    "stars and coins, three power-ups, animated menus, sound and music.")
string(CONCAT CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgl1-mesa-dri")
# The summary is the Description line's synopsis; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Only this project's install rules (no test or third-party components).
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
# Relative to the folder cpack runs in.
set(CPACK_OUTPUT_FILE_PREFIX package)
include(CPack)
