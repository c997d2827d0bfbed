# Test helpers, included from tests/CMakeLists.txt only: GoogleTest is looked for only when the
# tests are built (PF_BUILD_TESTS).
#
# Every test executable: gtest with discovered cases, a label, and the shared test main
# (tests/support: headless SDL, aborting asserts, the unexpected-error listener).
#   pf_add_test(NAME LABEL label SOURCES ... LIBS ...)
find_package(GTest REQUIRED)
include(GoogleTest)
function(pf_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} pf_test_main GTest::gtest pf_options)
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${T_LABEL}
               ENVIRONMENT "PF_DATA_DIR=${CMAKE_BINARY_DIR}/data"
    DISCOVERY_TIMEOUT 60)
endfunction()
