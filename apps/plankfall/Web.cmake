# The game as a web page (the web preset): build-web/web/ holds the page, the script and the
# WebAssembly module, the packaged data folder (preloaded at /data), the manifest, the icons and the
# service worker. Included from apps/CMakeLists.txt.
add_library(pf_play STATIC ${CMAKE_CURRENT_LIST_DIR}/PlayFlow.cpp ${CMAKE_CURRENT_LIST_DIR}/ScriptDriver.cpp)
target_include_directories(pf_play PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(pf_play PUBLIC pf_game pf_engine PRIVATE pf_options)

set(PF_WEB_OUT ${CMAKE_BINARY_DIR}/web)
set(PF_WEB_SRC ${CMAKE_SOURCE_DIR}/web)
# The flow scripts the page's tests play (?script=flows/NAME.flow).
set(PF_WEB_FLOWS ${CMAKE_SOURCE_DIR}/tests/web/flows)
file(GLOB pf_web_flow_files CONFIGURE_DEPENDS ${PF_WEB_FLOWS}/*.flow)

add_executable(plankfall ${CMAKE_CURRENT_LIST_DIR}/WebMain.cpp)
# pf_sim: the hint cuts the page's tests play by touch.
target_link_libraries(plankfall PRIVATE pf_play pf_sim box2d::box2d pf_options pf_version)
set_target_properties(plankfall PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PF_WEB_OUT} SUFFIX ".js")
target_link_options(plankfall PRIVATE
  # The engine draws GLES2 from client-side arrays: emulated on WebGL 1.
  -sFULL_ES2=1 -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=0
  -lidbfs.js
  # SDL's audio resumes the browser's sound with these (names with a '$': from a file, past the shell).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PF_WEB_SRC}/library-funcs.json
  # The data packages' loaders (below) fill the file system through these.
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,FS_createPath,FS_createDataFile,addRunDependency,removeRunDependency
  -sEXPORTED_FUNCTIONS=_main,_free
  "SHELL:--pre-js ${PF_WEB_SRC}/pre.js")
set_property(TARGET plankfall APPEND PROPERTY LINK_DEPENDS ${PF_WEB_SRC}/pre.js)

# Two data packages at /data: the first screen's (logo, main menu; web/first-screen.txt), loaded
# before the game starts, and the rest, fetched after the first frame (or at once for a URL that
# opens a level or plays a script). The flows ride in the first.
file(GLOB_RECURSE pf_web_data_files CONFIGURE_DEPENDS FOLLOW_SYMLINKS ${PF_HOST_DATA_DIR}/*)
set(pf_web_stage ${CMAKE_BINARY_DIR}/web-data)
set(pf_packager ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py)
if(NOT EMSCRIPTEN_ROOT_PATH)
  set(pf_packager /usr/share/emscripten/tools/file_packager.py)
endif()
add_custom_command(
  OUTPUT ${PF_WEB_OUT}/plankfall-first.data ${PF_WEB_OUT}/plankfall-first.js
         ${PF_WEB_OUT}/plankfall-later.data ${PF_WEB_OUT}/plankfall-later.js
  COMMAND ${CMAKE_COMMAND} -DDATA=${PF_HOST_DATA_DIR} -DLIST=${PF_WEB_SRC}/first-screen.txt -DOUT=${pf_web_stage}
          -P ${CMAKE_SOURCE_DIR}/cmake/PlankfallWebData.cmake
  COMMAND ${CMAKE_COMMAND} -E chdir ${PF_WEB_OUT} python3 ${pf_packager} plankfall-first.data
          --preload ${pf_web_stage}/first@/data ${PF_WEB_FLOWS}@/data/flows --js-output=plankfall-first.js
  COMMAND ${CMAKE_COMMAND} -E chdir ${PF_WEB_OUT} python3 ${pf_packager} plankfall-later.data
          --preload ${pf_web_stage}/later@/data --js-output=plankfall-later.js
  DEPENDS ${pf_web_data_files} ${pf_web_flow_files} ${PF_WEB_SRC}/first-screen.txt
          ${CMAKE_SOURCE_DIR}/cmake/PlankfallWebData.cmake
  COMMENT "Packing the data folder for the page (first screen, then the rest)")
set(pf_web_packages ${PF_WEB_OUT}/plankfall-first.data ${PF_WEB_OUT}/plankfall-first.js
                    ${PF_WEB_OUT}/plankfall-later.data ${PF_WEB_OUT}/plankfall-later.js)

# The page files, the icons, and the service worker with a cache name of this build's files.
set(PF_WEB_PAGE_FILES index.html manifest.webmanifest)
set(pf_web_page_outputs)
foreach(f IN LISTS PF_WEB_PAGE_FILES)
  add_custom_command(OUTPUT ${PF_WEB_OUT}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PF_WEB_SRC}/${f} ${PF_WEB_OUT}/${f}
    DEPENDS ${PF_WEB_SRC}/${f})
  list(APPEND pf_web_page_outputs ${PF_WEB_OUT}/${f})
endforeach()
set(PF_WEB_ICON_DIR "${CMAKE_SOURCE_DIR}/build/icons/hicolor" CACHE PATH "Icons drawn by a native build")
set(PF_WEB_ICONS ${PF_WEB_ICON_DIR})
foreach(size 64 256 512)
  add_custom_command(OUTPUT ${PF_WEB_OUT}/icon-${size}.png
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PF_WEB_ICONS}/${size}x${size}/apps/plankfall.png
            ${PF_WEB_OUT}/icon-${size}.png
    DEPENDS ${PF_WEB_ICONS}/${size}x${size}/apps/plankfall.png)
  list(APPEND pf_web_page_outputs ${PF_WEB_OUT}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${PF_WEB_OUT}/sw.js
  COMMAND ${CMAKE_COMMAND} -DOUT=${PF_WEB_OUT} -DTEMPLATE=${PF_WEB_SRC}/sw.js.in -DVERSION=${PROJECT_VERSION}
          -P ${CMAKE_SOURCE_DIR}/cmake/PlankfallWebWorker.cmake
  DEPENDS plankfall ${PF_WEB_SRC}/sw.js.in ${CMAKE_SOURCE_DIR}/cmake/PlankfallWebWorker.cmake ${pf_web_page_outputs}
          ${pf_web_packages})
add_custom_target(pf_web_page ALL DEPENDS ${PF_WEB_OUT}/sw.js ${pf_web_page_outputs} ${pf_web_packages})

# The simulator runs under node with the machine's own files (the verifier on the dev data folder).
target_link_options(plankfall-sim PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                    -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=1)
