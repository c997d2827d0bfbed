# The key of a Box2D build as scripts/bootstrap computes it (settings_hash, arm64_hash): the
# SHA-256 of the settings header, for the arm64 kind the toolchain file, and the Box2D part of
# scripts/bootstrap (from its "# --- Box2D" line to the end), in that order.
#   pf_box2d_key(<box2d|box2d-arm64> <source folder> <out variable>)
# Script mode prints the prefix the bootstrap installs to, for the test that holds the two in step:
#   cmake -DROOT=<source folder> -DKIND=box2d|box2d-arm64 -P cmake/PlankfallBox2DKey.cmake
function(pf_box2d_key kind root out)
  set(parts "${root}/cmake/box2d/b2_user_settings.h")
  if(kind STREQUAL "box2d-arm64")
    list(APPEND parts "${root}/cmake/toolchains/aarch64-linux-gnu.cmake")
  elseif(NOT kind STREQUAL "box2d")
    message(FATAL_ERROR "pf_box2d_key: unknown kind ${kind}")
  endif()
  set(text "")
  foreach(part IN LISTS parts)
    file(READ "${part}" content)
    string(APPEND text "${content}")
  endforeach()
  file(READ "${root}/scripts/bootstrap" script)
  string(FIND "${script}" "\n# --- Box2D" at)
  if(at LESS 0)
    message(FATAL_ERROR "scripts/bootstrap has no '# --- Box2D' section to key the Box2D build by")
  endif()
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${script}" ${at} -1 tail)
  string(APPEND text "${tail}")
  string(SHA256 key "${text}")
  set(${out} "${key}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  pf_box2d_key("${KIND}" "${ROOT}" key)
  message("${ROOT}/.deps/${KIND}-${key}")
endif()
