# A cross build cannot run its own content tools (they are built for the target processor), so
# it takes the packaged data folder of a native build: build-arm64/data links to it. The data
# formats are the same on every processor (big-endian files, PNG, MP3).
if(NOT EXISTS "${PF_HOST_DATA_DIR}/Test_Levels")
  message(FATAL_ERROR "PF_HOST_DATA_DIR=${PF_HOST_DATA_DIR} is not a built data folder; build the dev preset first")
endif()
set(PF_DATA_DIR ${CMAKE_BINARY_DIR}/data CACHE INTERNAL "packaged data folder")
# A folder left by an earlier configuration that built its own data (or a link to another
# build's) would be used stale: the link is made anew.
if(IS_SYMLINK ${PF_DATA_DIR})
  file(READ_SYMLINK ${PF_DATA_DIR} pf_linked_data)
  if(NOT pf_linked_data STREQUAL PF_HOST_DATA_DIR)
    file(REMOVE ${PF_DATA_DIR})
  endif()
elseif(EXISTS ${PF_DATA_DIR})
  message(STATUS "Replacing ${PF_DATA_DIR} by a link to ${PF_HOST_DATA_DIR}")
  file(REMOVE_RECURSE ${PF_DATA_DIR})
endif()
if(NOT EXISTS ${PF_DATA_DIR})
  file(CREATE_LINK ${PF_HOST_DATA_DIR} ${PF_DATA_DIR} SYMBOLIC)
endif()
add_custom_target(pf_data)
