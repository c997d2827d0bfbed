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

# The sanitizer runtime's default options (cmake/SanitizerDefaults.cpp), compiled into every
# executable of the project once all are defined (in a library they would be defined twice).
function(pf_add_sanitizer_defaults root)
  if(NOT PF_SANITIZE)
    return()
  endif()
  pf_collect_targets(${root} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${t} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/SanitizerDefaults.cpp)
    endif()
  endforeach()
endfunction()
