# Box2D 2.4.1 built by scripts/bootstrap with 45-vertex polygons.
set(PF_BOX2D_PREFIX "${CMAKE_SOURCE_DIR}/build/_deps/box2d" CACHE PATH "Box2D install prefix")
find_package(box2d 2.4.1 EXACT CONFIG REQUIRED PATHS "${PF_BOX2D_PREFIX}" NO_DEFAULT_PATH)

if(NOT EXISTS "${PF_BOX2D_PREFIX}/include/box2d/b2_user_settings.h")
  message(FATAL_ERROR "Box2D in ${PF_BOX2D_PREFIX} was not built with the project's settings; run scripts/bootstrap")
endif()

# Box2D's own CMake defines B2_USER_SETTINGS for its directory only; every
# consumer must see it too, or b2PolygonShape changes layout between objects.
set_property(TARGET box2d::box2d APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS B2_USER_SETTINGS)
set_property(TARGET box2d::box2d APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
             "${CMAKE_SOURCE_DIR}/cmake/box2d")
