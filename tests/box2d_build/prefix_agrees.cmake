# Fails unless scripts/bootstrap --print-prefix and the build's key give the same folder.
include(${ROOT}/cmake/PlankfallBox2DKey.cmake)
pf_box2d_key(${KIND} "${ROOT}" key)
set(expected "${ROOT}/.deps/${KIND}-${key}")
execute_process(COMMAND bash "${ROOT}/scripts/bootstrap" --print-prefix ${FLAG}
                OUTPUT_VARIABLE printed OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scripts/bootstrap --print-prefix ${FLAG} failed (${rc})")
endif()
if(NOT printed STREQUAL expected)
  message(FATAL_ERROR "the bootstrap installs Box2D in\n  ${printed}\nbut the build looks in\n  ${expected}")
endif()
message(STATUS "${KIND}: ${printed}")
