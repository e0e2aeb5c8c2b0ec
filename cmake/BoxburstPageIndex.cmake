# A page's document: index.html with the size of the page's wasm written in, for the loading
# screen's bar (a server may send the wasm compressed, so the response's length is not the count of
# bytes read), and the build's name, a hash of the wasm, under which the page keeps its painted art.
#
#   cmake -DINDEX=<index.html> -DWASM=<boxburst.wasm> -DOUT=<document> -P BoxburstPageIndex.cmake
# (or include()d with the three set)

foreach(var INDEX WASM OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BoxburstPageIndex.cmake: -D${var}= is missing")
  endif()
endforeach()
file(SIZE ${WASM} wasm_bytes)
file(SHA256 ${WASM} wasm_hash)
string(SUBSTRING ${wasm_hash} 0 16 wasm_hash)
file(READ ${INDEX} document)
string(REPLACE "@WASM_BYTES@" "${wasm_bytes}" document "${document}")
string(REPLACE "@BUILD_HASH@" "${wasm_hash}" document "${document}")
file(WRITE ${OUT} "${document}")
