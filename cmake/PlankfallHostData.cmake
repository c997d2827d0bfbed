# A cross build cannot run its own content tools (they are built for the target processor), so
# it takes the packaged data folder of a native build: build-arm64/data links to it. The data
# formats are the same on every processor (big-endian files, PNG, MP3).
if(NOT EXISTS "${PF_HOST_DATA_DIR}/Test_Levels")
  message(FATAL_ERROR "PF_HOST_DATA_DIR=${PF_HOST_DATA_DIR} is not a built data folder; build the dev preset first")
endif()
set(PF_DATA_DIR ${CMAKE_BINARY_DIR}/data CACHE INTERNAL "packaged data folder")
if(NOT EXISTS ${PF_DATA_DIR})
  file(CREATE_LINK ${PF_HOST_DATA_DIR} ${PF_DATA_DIR} SYMBOLIC)
endif()
add_custom_target(pf_data)
