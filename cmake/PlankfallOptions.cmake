# Compiler settings shared by every project target (not by Box2D).
add_library(pf_options INTERFACE)
target_compile_options(pf_options INTERFACE -Wall -Wextra)
if(PF_WERROR)
  target_compile_options(pf_options INTERFACE -Werror)
endif()
if(PF_SANITIZE)
  target_compile_options(pf_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(pf_options INTERFACE -fsanitize=address,undefined)
endif()

# Every test executable: gtest with discovered cases and a label.
#   pf_add_test(NAME LABEL label SOURCES ... LIBS ...)
find_package(GTest REQUIRED)
include(GoogleTest)
function(pf_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/pf_test_env.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main pf_options)
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${T_LABEL}
               ENVIRONMENT "PF_DATA_DIR=${CMAKE_BINARY_DIR}/data"
    DISCOVERY_TIMEOUT 60)
endfunction()
