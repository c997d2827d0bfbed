# The web build (preset `web`, Emscripten's toolchain): the libraries come from PF_WEB_LIBS, the
# prefix scripts/web builds them into from Debian's sources, and the packaged data folder from the
# dev build (the content tools run on the build machine, not in the browser).
set(PF_WEB_LIBS "$ENV{PF_WEB_LIBS}" CACHE PATH "WebAssembly libraries built by scripts/web")
if(NOT PF_WEB_LIBS OR NOT EXISTS "${PF_WEB_LIBS}/.stamp")
  message(FATAL_ERROR "PF_WEB_LIBS='${PF_WEB_LIBS}' holds no libraries built by scripts/web; run scripts/web --no-serve")
endif()
# Absolute paths below the prefix stay as they are under Emscripten's find root.
list(APPEND CMAKE_FIND_ROOT_PATH "${PF_WEB_LIBS}")
set(PF_BOX2D_ROOT "${PF_WEB_LIBS}/box2d" CACHE PATH "Box2D install prefix" FORCE)
if(NOT PF_HOST_DATA_DIR)
  set(PF_HOST_DATA_DIR "${CMAKE_SOURCE_DIR}/build/data" CACHE PATH "Data folder of a native build" FORCE)
endif()
set(PF_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(PF_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# The target names the engine links (on the desktop they come from pkg-config and CMake's finders).
# Archives by path: emcc turns -lSDL2_mixer and friends into its downloading ports.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${PF_WEB_LIBS}/include/SDL2" "${PF_WEB_LIBS}/include")
target_link_libraries(PkgConfig::SDL2 INTERFACE
  "${PF_WEB_LIBS}/lib/libSDL2_mixer.a" "${PF_WEB_LIBS}/lib/libSDL2_ttf.a" "${PF_WEB_LIBS}/lib/libfreetype.a"
  "${PF_WEB_LIBS}/lib/libSDL2.a")
add_library(PkgConfig::GLES2 INTERFACE IMPORTED)  # emcc's own WebGL bindings
add_library(PNG::PNG INTERFACE IMPORTED)
target_link_libraries(PNG::PNG INTERFACE "${PF_WEB_LIBS}/lib/libpng16.a" "${PF_WEB_LIBS}/lib/libz.a")
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 INTERFACE "${PF_WEB_LIBS}/include")
target_link_libraries(SQLite::SQLite3 INTERFACE "${PF_WEB_LIBS}/lib/libsqlite3.a")
set(PF_DEPENDENCIES_PROVIDED ON)
