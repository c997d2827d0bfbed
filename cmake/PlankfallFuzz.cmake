# Fuzz targets. Each target source defines
#   extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t)
#   extern "C" void PfFuzzWriteSeeds(const char* dir)   // the seed corpus, made by the writers
# and gets two executables:
#   pf_fuzz_smoke_NAME  a plain driver (every build): writes the seeds, then feeds each seed and
#                       a fixed set of truncations and bit flips of it, and every file kept in
#                       fuzz/NAME/seeds (the minimised corpus of the long runs) as it is; a CTest
#                       test, label fuzz-smoke
#   pf_fuzz_NAME        the libFuzzer binary (PF_FUZZ builds, clang), run by scripts/fuzz
#
#   pf_add_fuzz_target(NAME SOURCES ... LIBS ...)
function(pf_add_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(pf_fuzz_smoke_${name} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/smoke_driver.cpp)
  target_link_libraries(pf_fuzz_smoke_${name} PRIVATE ${F_LIBS} pf_options)
  target_compile_definitions(pf_fuzz_smoke_${name} PRIVATE PF_FUZZ_KEPT_SEEDS="${CMAKE_CURRENT_SOURCE_DIR}/seeds")
  add_test(NAME fuzz_smoke_${name}
           COMMAND pf_fuzz_smoke_${name} ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name})
  set_tests_properties(fuzz_smoke_${name} PROPERTIES LABELS fuzz-smoke)
  if(PF_FUZZ)
    add_executable(pf_fuzz_${name} ${F_SOURCES})
    target_compile_options(pf_fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(pf_fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(pf_fuzz_${name} PRIVATE ${F_LIBS} pf_options)
  endif()
endfunction()
