# The web build's settings: WebAssembly through Debian's emscripten, configured with the toolchain
# file it ships (CMakePresets.json: web-page, web-node). The layers are the native ones
# (cmake/BoxburstLayer.cmake), without what needs SDL or SQLite; the targets are in
# cmake/BoxburstWebTargets.cmake.
#
# One configure makes one kind of build, as its compile flags differ:
#   page   the shipping page and the test page: no exceptions, -Oz with link-time optimisation,
#          sized for the download (docs/performance.md)
#   node   the headless runner for node and the test suite under node: wasm exceptions, -O1, the
#          contract checks on

set(BOXBURST_WEB page CACHE STRING "What this web build makes: page (the page and the test page) or node (the node runner and the suite under node)")
set_property(CACHE BOXBURST_WEB PROPERTY STRINGS page node)
if(NOT BOXBURST_WEB MATCHES "^(page|node)$")
  message(FATAL_ERROR "BOXBURST_WEB is page or node, not '${BOXBURST_WEB}'")
endif()
set(BOXBURST_WEB_OUTPUT ${CMAKE_BINARY_DIR} CACHE PATH
  "Where the web build puts what it makes: page/ and testpage/, or node/ and suite/")

# The optimisation belongs to the kind of build, whatever build type is asked for.
if(NOT CMAKE_BUILD_TYPE)
  if(BOXBURST_WEB STREQUAL "page")
    set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "" FORCE)
  else()
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
  endif()
endif()
set(BOXBURST_WEB_PAGE_OPT -Oz CACHE STRING "The pages' optimisation (docs/performance.md weighs -Oz against -O2)")
if(BOXBURST_WEB STREQUAL "page")
  foreach(config RELEASE MINSIZEREL RELWITHDEBINFO DEBUG)
    set(CMAKE_CXX_FLAGS_${config} "${BOXBURST_WEB_PAGE_OPT} -DNDEBUG")
  endforeach()
  add_compile_options(-flto -fno-exceptions)
  add_link_options(-flto -fno-exceptions)
else()
  foreach(config RELEASE MINSIZEREL RELWITHDEBINFO DEBUG)
    set(CMAKE_CXX_FLAGS_${config} "-O1")
  endforeach()
  set(BOXBURST_ASSERTIONS ON CACHE BOOL "" FORCE)
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
endif()
# The older libc++'s coroutines are the experimental ones (platform/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

# What needs SDL or SQLite, left out of the web build's layers (boxburst_layer reads the list). The
# browser's and node's stand-ins are in platform/web/ and app/web/.
set(BOXBURST_NATIVE_ONLY
  platform/audio/SdlAudioOutput.cpp
  platform/prefs/ResourceDirectory.cpp
  platform/prefs/SqlitePreferenceStore.cpp
  platform/render/FontCache.cpp
  platform/render/GlyphCache.cpp
  platform/render/PhysicsDebugView.cpp
  platform/render/PngEncoder.cpp
  platform/render/SoftwareRenderer.cpp
  platform/render/TtfLabelPainter.cpp
  platform/services/SdlUrlOpener.cpp
  platform/services/SdlVibrator.cpp
  platform/window/FramePacer.cpp
  platform/window/GpuRenderer.cpp
  platform/window/SdlWindow.cpp
  app/LockWaitCounter.cpp
  app/WindowRun.cpp)

# Debian's header-only libraries, seen through a folder of their own: adding /usr/include itself
# would put the system's C headers in front of emscripten's.
set(BOXBURST_WEB_HEADERS ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${BOXBURST_WEB_HEADERS})
foreach(header pcg_random.hpp pcg_extras.hpp pcg_uint128.hpp nlohmann CLI)
  if(NOT EXISTS /usr/include/${header})
    message(FATAL_ERROR "/usr/include/${header} is missing: run tools/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${header} ${BOXBURST_WEB_HEADERS}/${header} SYMBOLIC)
endforeach()
add_library(boxburst_web_headers INTERFACE)
target_include_directories(boxburst_web_headers SYSTEM INTERFACE ${BOXBURST_WEB_HEADERS})
add_library(nlohmann_json::nlohmann_json ALIAS boxburst_web_headers)
add_library(CLI11::CLI11 ALIAS boxburst_web_headers)
