# The layers of the game as libraries, each able to see only the layers below it.
#
# A layer's folders are reached through an include root of its own in the build tree
# (layers/<target>/<folder> -> the source folder). The root is a PUBLIC include directory of the
# layer's library, so only the layer itself and the targets that link it can include its headers:
# an engine file that includes a game header, or a game file that includes a scene header, does
# not find the file and does not build. Sources are globbed per folder (CONFIGURE_DEPENDS), so a new
# file in an existing folder needs no edit here. The web build (cmake/BoxburstWeb.cmake) makes the
# same layers with the same include roots, so an upward include fails there exactly as natively.
#
# Folders named web/ hold what only the web build compiles: the native build leaves them out. The web
# build leaves out BOXBURST_NATIVE_ONLY (what needs SDL or SQLite; set by the web build) instead.

# boxburst_layer(<target> FOLDERS <folder>... [LINKS <target or library>...] [EXCLUDE <path>...])
# EXCLUDE names sources or folders (relative to the project) that belong to another target.
function(boxburst_layer target)
  cmake_parse_arguments(LAYER "" "" "FOLDERS;LINKS;EXCLUDE" ${ARGN})
  set(include_root ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${include_root})
  set(sources)
  foreach(folder ${LAYER_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    if(NOT EMSCRIPTEN)
      list(FILTER found EXCLUDE REGEX "/web/")
    endif()
    list(APPEND sources ${found})
    get_filename_component(parent ${include_root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${include_root}/${folder} SYMBOLIC)
  endforeach()
  foreach(path ${LAYER_EXCLUDE} ${BOXBURST_NATIVE_ONLY})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${path})
      list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${path}/")
    else()
      list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${path})
    endif()
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${include_root})
  target_compile_options(${target} PRIVATE ${BOXBURST_WARNINGS})
  target_link_libraries(${target} PUBLIC ${LAYER_LINKS})
endfunction()

# boxburst_layer_probe(<name> LAYER <target> INCLUDE <header> [REACHABLE])
# A test that compiles a one-line file including <header> with <target>'s include paths. Without
# REACHABLE the header lies above the layer and the test passes only when the compiler reports it
# missing; with REACHABLE it lies below and the file must build, which shows the probes themselves
# work. The probes are built by the test (never by a plain build), one at a time.
function(boxburst_layer_probe name)
  cmake_parse_arguments(PROBE "REACHABLE" "LAYER;INCLUDE" "" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/layer-probes/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${PROBE_INCLUDE}\"\n")
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${name} PRIVATE ${PROBE_LAYER})
  add_test(NAME Layers.${name} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${name})
  set_tests_properties(Layers.${name} PROPERTIES RESOURCE_LOCK boxburst_build_tree)
  if(NOT PROBE_REACHABLE)
    string(REPLACE "." "\\." header_pattern ${PROBE_INCLUDE})
    # GCC: "X.h: No such file or directory"; Clang: "'X.h' file not found".
    set_tests_properties(Layers.${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${header_pattern}'?:? (No such file or directory|file not found)")
  endif()
endfunction()
