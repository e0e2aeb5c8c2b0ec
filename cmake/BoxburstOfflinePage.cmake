# Makes a linked page folder an app a phone can keep (docs/web.md, Home screen and offline play):
# its document with the links to the manifest, the icons and the worker's registration, the fonts,
# the icons, the manifest, and the service worker that caches every file of the folder. The cache is
# named by a hash of the folder's files, so every build that changes a file replaces the cache of the
# one before.
#
# Last, beside each text file its brotli (best) and gzip (-9) forms, for a server that sends them to
# a browser taking that encoding (tools/web-serve.py; docs/web.md for other servers).
#
#   cmake -DPAGE=<folder> -DINDEX=<index.html> -DOFFLINE=<folder of sw.js, offline.js, manifest>
#         -DFONTS=<woff2|...> -DICONS=<192 png|512 png|512 maskable png> -DWASM=<the page's wasm>
#         -P BoxburstOfflinePage.cmake

foreach(var PAGE INDEX OFFLINE FONTS ICONS WASM)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BoxburstOfflinePage.cmake: -D${var}= is missing")
  endif()
endforeach()

# Lists come separated by |, which a command line keeps as it is.
string(REPLACE "|" ";" FONTS "${FONTS}")
string(REPLACE "|" ";" ICONS "${ICONS}")
file(MAKE_DIRECTORY ${PAGE}/fonts ${PAGE}/icons)
file(COPY ${FONTS} DESTINATION ${PAGE}/fonts)
list(GET ICONS 0 icon192)
list(GET ICONS 1 icon512)
list(GET ICONS 2 maskable)
file(COPY_FILE ${icon192} ${PAGE}/icons/icon-192.png ONLY_IF_DIFFERENT)
file(COPY_FILE ${icon512} ${PAGE}/icons/icon-512.png ONLY_IF_DIFFERENT)
file(COPY_FILE ${maskable} ${PAGE}/icons/icon-maskable-512.png ONLY_IF_DIFFERENT)
file(COPY ${OFFLINE}/manifest.webmanifest ${OFFLINE}/offline.js DESTINATION ${PAGE})

# The page names its manifest, icon and the worker's registration in its head.
set(OUT ${PAGE}/index.html.in-progress)
include(${CMAKE_CURRENT_LIST_DIR}/BoxburstPageIndex.cmake)
file(READ ${OUT} index)
file(REMOVE ${OUT})
string(FIND "${index}" "</head>" head)
if(head EQUAL -1)
  message(FATAL_ERROR "${INDEX} has no </head>")
endif()
string(REPLACE "</head>"
  "<link rel=\"manifest\" href=\"manifest.webmanifest\"><link rel=\"icon\" href=\"icons/icon-192.png\"><link rel=\"apple-touch-icon\" href=\"icons/icon-192.png\"><script src=\"offline.js\" defer></script>\n</head>"
  index "${index}")
file(WRITE ${PAGE}/index.html "${index}")

# Every file of the page but the worker itself and compressed copies, in byte order of their names.
file(GLOB_RECURSE found RELATIVE ${PAGE} ${PAGE}/*)
list(FILTER found EXCLUDE REGEX "^sw\\.js$|\\.br$|\\.gz$")
list(SORT found)
set(listed)
set(digests)
foreach(file ${found})
  file(SHA256 ${PAGE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  if(file STREQUAL "index.html")
    list(APPEND listed "\"./\"")
  else()
    list(APPEND listed "\"${file}\"")
  endif()
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 16 build)
list(JOIN listed "," listed)
file(READ ${OFFLINE}/sw.js worker)
string(REPLACE "@BUILD@" "${build}" worker "${worker}")
string(REPLACE "@FILES@" "[${listed}]" worker "${worker}")
file(WRITE ${PAGE}/sw.js "${worker}")
list(LENGTH found count)
message(STATUS "offline cache boxburst-${build} of ${count} files")

find_program(BROTLI brotli REQUIRED)
find_program(GZIP gzip REQUIRED)
file(GLOB_RECURSE texts ${PAGE}/*.html ${PAGE}/*.js ${PAGE}/*.wasm ${PAGE}/*.webmanifest)
foreach(text ${texts})
  execute_process(COMMAND ${BROTLI} -f -q 11 -o ${text}.br ${text} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${GZIP} -c -n -9 ${text} OUTPUT_FILE ${text}.gz COMMAND_ERROR_IS_FATAL ANY)
  # The compressed copies carry the file's time, so a server's validators agree for all three.
  execute_process(COMMAND touch -r ${text} ${text}.br ${text}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
