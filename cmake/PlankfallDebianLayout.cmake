# Run by cpack on the staged install tree before it makes the Debian package: what Debian's policy
# asks of a game beyond the plain install. The executables go to /usr/games (they still find
# /usr/share/plankfall as <exe>/../share/plankfall), and the Liberation Sans files become relative
# links to fonts-liberation's (a dependency), so the system's fonts are not shipped twice.
file(GLOB_RECURSE pf_bins LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*")
if(NOT pf_bins)
  message(FATAL_ERROR "PlankfallDebianLayout: nothing staged in ${CPACK_TEMPORARY_DIRECTORY}/usr/bin")
endif()
file(MAKE_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/usr/games")
foreach(bin IN LISTS pf_bins)
  get_filename_component(name "${bin}" NAME)
  file(RENAME "${bin}" "${CPACK_TEMPORARY_DIRECTORY}/usr/games/${name}")
endforeach()
file(REMOVE_RECURSE "${CPACK_TEMPORARY_DIRECTORY}/usr/bin")

set(pf_system_fonts /usr/share/fonts/truetype/liberation)
file(GLOB pf_fonts "${CPACK_TEMPORARY_DIRECTORY}/usr/share/plankfall/Fonts/Liberation*.ttf")
foreach(font IN LISTS pf_fonts)
  get_filename_component(name "${font}" NAME)
  if(NOT EXISTS "${pf_system_fonts}/${name}")
    message(FATAL_ERROR "PlankfallDebianLayout: ${pf_system_fonts}/${name} is missing (fonts-liberation)")
  endif()
  file(REMOVE "${font}")
  file(CREATE_LINK "../../fonts/truetype/liberation/${name}" "${font}" SYMBOLIC)
endforeach()
