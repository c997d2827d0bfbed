# Writes OUT/sw.js from TEMPLATE: the service worker's cache is named after a hash of the files it
# keeps, so a new build replaces the whole cache at once (never an old module with new data).
set(files index.html plankfall.js plankfall.wasm plankfall-first.js plankfall-first.data plankfall-later.js
          plankfall-later.data manifest.webmanifest icon-64.png icon-256.png icon-512.png)
set(joined "")
set(list "")
foreach(f IN LISTS files)
  file(SHA256 ${OUT}/${f} sum)
  string(APPEND joined "${f}:${sum}\n")
  string(APPEND list "  \"./${f}\",\n")
endforeach()
string(SHA256 build "${joined}")
string(SUBSTRING "${build}" 0 16 build)
set(CACHE_NAME "plankfall-${VERSION}-${build}")
set(FILES "  \"./\",\n${list}")
configure_file(${TEMPLATE} ${OUT}/sw.js @ONLY)
