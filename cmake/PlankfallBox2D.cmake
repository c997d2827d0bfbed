# Box2D 2.4.1 built by scripts/bootstrap with 45-vertex polygons, in .deps/box2d-KEY (or
# .deps/box2d-arm64-KEY for the arm64 cross build). KEY is the recipe's SHA-256, worked out as the
# bootstrap does (PlankfallBox2DKey.cmake). Every preset thus finds the one build of the current
# recipe, outside every build folder. PF_BOX2D_ROOT names another install instead.
set(PF_BOX2D_ROOT "" CACHE PATH "Box2D install prefix (empty: the bootstrap's build of the current recipe)")

include(PlankfallBox2DKey)
set(pf_box2d_kind box2d)
set(pf_box2d_recipe "${CMAKE_SOURCE_DIR}/cmake/box2d/b2_user_settings.h" "${CMAKE_SOURCE_DIR}/scripts/bootstrap")
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(pf_box2d_kind box2d-arm64)
  list(APPEND pf_box2d_recipe "${CMAKE_SOURCE_DIR}/cmake/toolchains/aarch64-linux-gnu.cmake")
endif()
pf_box2d_key(${pf_box2d_kind} "${CMAKE_SOURCE_DIR}" pf_box2d_key)
# A new recipe configures again and looks for its own build.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pf_box2d_recipe})

if(PF_BOX2D_ROOT)
  set(PF_BOX2D_PREFIX "${PF_BOX2D_ROOT}")
else()
  set(PF_BOX2D_PREFIX "${CMAKE_SOURCE_DIR}/.deps/${pf_box2d_kind}-${pf_box2d_key}")
  if(NOT EXISTS "${PF_BOX2D_PREFIX}/.plankfall-box2d-stamp")
    set(pf_hint "scripts/bootstrap")
    if(pf_box2d_kind STREQUAL "box2d-arm64")
      set(pf_hint "scripts/bootstrap --arm64")
    endif()
    message(FATAL_ERROR "No Box2D built for the current recipe (${PF_BOX2D_PREFIX}); run ${pf_hint}")
  endif()
endif()
# A build folder configured for another recipe (or before the builds moved to .deps/) remembers
# where it found Box2D then; that must not win over the current recipe's build.
unset(PF_BOX2D_PREFIX CACHE)
if(box2d_DIR)
  string(FIND "${box2d_DIR}" "${PF_BOX2D_PREFIX}/" pf_in_prefix)
  if(NOT pf_in_prefix EQUAL 0)
    unset(box2d_DIR CACHE)
  endif()
endif()
find_package(box2d 2.4.1 EXACT CONFIG REQUIRED PATHS "${PF_BOX2D_PREFIX}" NO_DEFAULT_PATH)

if(NOT EXISTS "${PF_BOX2D_PREFIX}/include/box2d/b2_user_settings.h")
  message(FATAL_ERROR "Box2D in ${PF_BOX2D_PREFIX} was not built with the project's settings; run scripts/bootstrap")
endif()

# Box2D's own CMake defines B2_USER_SETTINGS for its directory only; every
# consumer must see it too, or b2PolygonShape changes layout between objects.
set_property(TARGET box2d::box2d APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS B2_USER_SETTINGS)
set_property(TARGET box2d::box2d APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
             "${CMAKE_SOURCE_DIR}/cmake/box2d")
