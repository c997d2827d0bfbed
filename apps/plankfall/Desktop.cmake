# The desktop game, build/apps/plankfall. Included from apps/CMakeLists.txt: this folder has no
# CMakeLists.txt of its own, so the build tree has no folder of that name in the executable's way.
# pf_play: the desktop play flow, on top of the game (its tests link it too).
add_library(pf_play STATIC ${CMAKE_CURRENT_LIST_DIR}/PlayFlow.cpp ${CMAKE_CURRENT_LIST_DIR}/ScriptDriver.cpp)
target_include_directories(pf_play PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(pf_play PUBLIC pf_sim pf_app pf_front pf_results pf_overlays pf_engine PRIVATE pf_options)

add_executable(plankfall ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(plankfall PRIVATE pf_play box2d::box2d pf_options pf_version)
set_target_properties(plankfall PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/apps)
