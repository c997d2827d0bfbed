# The desktop game, build/apps/plankfall. Included from apps/CMakeLists.txt: this folder has no
# CMakeLists.txt of its own, so the build tree has no folder of that name in the executable's way.
add_executable(plankfall
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayFlow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirstLaunch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptDriver.cpp)
target_include_directories(plankfall PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(plankfall PRIVATE pf_game pf_engine box2d::box2d pf_options)
set_target_properties(plankfall PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/apps)
