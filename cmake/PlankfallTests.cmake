# Test helpers, included from tests/CMakeLists.txt only: GoogleTest is looked for only when the
# tests are built (PF_BUILD_TESTS).
#
# Every test executable: gtest with discovered cases, a label, and the shared test main
# (tests/support: headless SDL, aborting asserts, the unexpected-error listener).
#   pf_add_test(NAME LABEL label SOURCES ... LIBS ...)
# The executables labelled unit or e2e are collected for pf_tests_unit_e2e (tests/CMakeLists.txt),
# the target the sanitizer pass of scripts/test builds.
find_package(GTest REQUIRED)
include(GoogleTest)
function(pf_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} pf_test_main GTest::gtest pf_options)
  if(T_LABEL STREQUAL "unit" OR T_LABEL STREQUAL "e2e")
    set_property(GLOBAL APPEND PROPERTY PF_UNIT_E2E_TESTS ${name})
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${T_LABEL}
               ENVIRONMENT "PF_DATA_DIR=${CMAKE_BINARY_DIR}/data"
    DISCOVERY_TIMEOUT 60)
endfunction()
