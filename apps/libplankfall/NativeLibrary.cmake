# Defines pf_native (output libplankfall.so). Needs the engine and game targets.
foreach(lib pf_engine pf_formats pf_level pf_outline pf_geometry pf_framework pf_screens pf_services pf_app pf_gameplay
            pf_overlays pf_bridge pf_results pf_front)
  if(TARGET ${lib})
    get_target_property(kind ${lib} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      set_target_properties(${lib} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
  endif()
endforeach()

add_library(pf_native SHARED
  ${CMAKE_CURRENT_LIST_DIR}/LibraryFlow.cpp
  ${CMAKE_SOURCE_DIR}/apps/plankfall/PlayFlow.cpp
  ${CMAKE_SOURCE_DIR}/apps/plankfall/ScriptDriver.cpp
  # Every object of the entry points and the bridge, also those nobody inside the library
  # references (the exported functions, the calls the harness makes).
  $<TARGET_OBJECTS:pf_app> $<TARGET_OBJECTS:pf_bridge>)
target_include_directories(pf_native PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/game)
target_link_libraries(pf_native PRIVATE pf_app pf_results pf_front pf_overlays pf_engine
                                        box2d::box2d pf_options)
set_target_properties(pf_native PROPERTIES OUTPUT_NAME plankfall
                                           LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
# Every symbol resolved at link time (sanitizer builds leave their runtime to the executable).
if(NOT PF_SANITIZE)
  target_link_options(pf_native PRIVATE -Wl,--no-undefined)
endif()
if(ANDROID)
  # On the phone only the JNI entry points are visible; the desktop build keeps every symbol so
  # the harness can also make the calls that the screens will make.
  target_link_options(pf_native PRIVATE -Wl,--version-script=${CMAKE_CURRENT_LIST_DIR}/exports.map)
  target_link_libraries(pf_native PRIVATE android log)
endif()
