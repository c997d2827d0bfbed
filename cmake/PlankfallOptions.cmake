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
  target_sources(pf_options INTERFACE ${CMAKE_SOURCE_DIR}/cmake/SanitizerDefaults.cpp)
endif()
