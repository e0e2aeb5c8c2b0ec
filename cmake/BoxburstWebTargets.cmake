# The web build's targets (settings in cmake/BoxburstWeb.cmake), on the same layer libraries as the
# native build. What they make goes to BOXBURST_WEB_OUTPUT (build-web/ with the presets):
#   page       page/ (the shipping page, made an app a phone can keep: manifest, icons, service
#              worker) and testpage/ (the same page with the test hooks and the state dump)
#   node       node/boxburst.js (the headless runner) and, built by the tests only,
#              suite/boxburst_tests.js (the test suite under node); each with the resources
#
# The host tools the web build needs (the sound synthesiser for the resources, the icon painter)
# are native programs: they come from a native build of this tree, BOXBURST_NATIVE_BUILD (the
# project's build/ when it is there), built there when missing; without one the web build makes its
# own in host/ beside it (a native configure of this same tree, only those targets built).

include(ExternalProject)

set(web_js ${CMAKE_SOURCE_DIR}/platform/web)
# EM_ASM's JavaScript names its arguments $0, $1.
set_source_files_properties(app/web/NodeRunnerServices.cpp PROPERTIES
  COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)
set(app_web ${CMAKE_SOURCE_DIR}/app/web)

# The host tools -----------------------------------------------------------------------------------
if(EXISTS ${CMAKE_SOURCE_DIR}/build/CMakeCache.txt)
  set(native_default ${CMAKE_SOURCE_DIR}/build)
else()
  set(native_default "")
endif()
set(BOXBURST_NATIVE_BUILD "${native_default}" CACHE PATH
  "A native build of this tree whose sound synthesiser and icon painter the web build uses (built there when missing); empty: a host build of the web build's own")
if(BOXBURST_NATIVE_BUILD)
  if(NOT EXISTS ${BOXBURST_NATIVE_BUILD}/CMakeCache.txt)
    message(FATAL_ERROR "BOXBURST_NATIVE_BUILD: ${BOXBURST_NATIVE_BUILD} is not a configured native build "
                        "of this tree; leave it empty for a host build of the web build's own")
  endif()
  set(host_dir ${BOXBURST_NATIVE_BUILD})
  # Configured already: the web build only builds in it. (An empty command would be dropped from
  # the list and ExternalProject would configure the folder itself.)
  set(host_configure CONFIGURE_COMMAND ${CMAKE_COMMAND} -E echo "The host tools come from ${host_dir}")
else()
  # Shared by the page's and the node runner's builds.
  set(host_dir ${BOXBURST_WEB_OUTPUT}/host)
  set(host_args -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBOXBURST_BENCH=OFF)
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    list(APPEND host_args -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
  set(host_configure CMAKE_GENERATOR Ninja CMAKE_ARGS ${host_args})
endif()
set(host_painter ${host_dir}/boxburst_iconpaint)
set(host_sounds ${host_dir}/resources/Sounds/SFX)
set(BOXBURST_SFX_NAMES btn hit blockexplosion bomb lazer gettBall coincollect loadopen Dead Ending)
list(TRANSFORM BOXBURST_SFX_NAMES PREPEND ${host_sounds}/ OUTPUT_VARIABLE host_sound_files)
list(TRANSFORM host_sound_files APPEND .wav)
# Always asks the host build, which does nothing when its tools and resources are up to date; what
# depends on them is made again only when they changed.
ExternalProject_Add(boxburst_host_tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${host_dir}
  ${host_configure}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${host_dir} --target boxburst_resources
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${host_painter} ${host_sound_files}
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)

# The resources next to a node build's script, where it looks for them (DefaultResourceDirectory).
function(boxburst_web_resources target dir)
  list(TRANSFORM BOXBURST_SFX_NAMES PREPEND ${dir}/resources/Sounds/SFX/ OUTPUT_VARIABLE copies)
  list(TRANSFORM copies APPEND .wav)
  add_custom_command(OUTPUT ${copies}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${host_dir}/resources ${dir}/resources
    DEPENDS ${host_sound_files} boxburst_host_tools
    COMMENT "Copying the resources to ${dir}"
    VERBATIM)
  add_custom_target(${target}_resources DEPENDS ${copies})
  add_dependencies(${target} ${target}_resources)
endfunction()

# The node runner and the suite --------------------------------------------------------------------
if(BOXBURST_WEB STREQUAL "node")
  # Synchronous start: node 20's global fetch cannot load a file path, which the asynchronous start
  # of this emscripten tries first.
  set(node_link -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
    -sWASM_ASYNC_COMPILATION=0)

  # The native command line, no window, no SDL, no SQLite: app/web/NodeRunnerServices.cpp has the
  # stand-ins (its data folder's store is a JSON file, platform/prefs/DataFolderStore.h).
  add_executable(boxburst app/main.cpp app/web/NodeRunnerServices.cpp)
  target_compile_options(boxburst PRIVATE ${BOXBURST_WARNINGS})
  target_compile_definitions(boxburst PRIVATE BOXBURST_VERSION="${PROJECT_VERSION}")
  target_link_libraries(boxburst PRIVATE boxburst_app)
  target_link_options(boxburst PRIVATE ${node_link})
  set_target_properties(boxburst PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BOXBURST_WEB_OUTPUT}/node)
  boxburst_web_resources(boxburst ${BOXBURST_WEB_OUTPUT}/node)

  if(BUILD_TESTING)
    enable_testing()
    # GoogleTest from Debian's source, without threads.
    set(gtest_src /usr/src/googletest)
    if(NOT EXISTS ${gtest_src}/googletest/src/gtest-all.cc)
      message(FATAL_ERROR "${gtest_src} is missing: install Debian's googletest (tools/web.sh setup)")
    endif()
    add_library(boxburst_web_gtest STATIC EXCLUDE_FROM_ALL
      ${gtest_src}/googletest/src/gtest-all.cc ${gtest_src}/googlemock/src/gmock-all.cc)
    target_include_directories(boxburst_web_gtest SYSTEM PUBLIC
      ${gtest_src}/googletest/include ${gtest_src}/googlemock/include)
    target_include_directories(boxburst_web_gtest PRIVATE ${gtest_src}/googletest ${gtest_src}/googlemock)
    target_compile_definitions(boxburst_web_gtest PUBLIC GTEST_HAS_PTHREAD=0)

    # Left out: what tests SQLite, SDL or the software renderer on SDL surfaces, which the web build
    # does not have (the browser's store has its tests in tests/web/, and its row in the stores'
    # common rules, tests/platform/PreferenceStoreContractTest.cpp, whose SQLite row is native only);
    # the installed game's folders; the contract checks' death tests, which need a process to fork;
    # and the files whose every test starts the native executable as a process (tools/web-compare.sh
    # and the browser tests play their scripts in node and the page instead).
    file(GLOB_RECURSE suite_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
    foreach(file platform/PreferenceStoreTest.cpp support/RefusingDisk.cpp core/FailedSaveTest.cpp
        render/GpuRendererTest.cpp render/SoftwareRendererTest.cpp render/PhysicsDebugViewTest.cpp
        render/BandedBlitterTest.cpp install/InstalledGameTest.cpp platform/ContractCheckTest.cpp
        app/KeptRunCliTest.cpp app/HeadlessCliTest.cpp app/BadInputCliTest.cpp app/AutoplayCliTest.cpp
        ui/GameOverCliTest.cpp ads/LocalAdsCliTest.cpp render/ScreenshotCliTest.cpp
        shooting/ShootingCliTest.cpp app/WindowLaunchCliTest.cpp app/WindowPauseCliTest.cpp
        app/WindowStressCliTest.cpp app/PinnedGameTest.cpp)
      list(REMOVE_ITEM suite_sources ${CMAKE_SOURCE_DIR}/tests/${file})
    endforeach()
    set(native ${BOXBURST_NATIVE_BUILD})
    if(NOT native)
      set(native ${CMAKE_SOURCE_DIR}/build)
    endif()
    add_executable(boxburst_tests EXCLUDE_FROM_ALL ${suite_sources} app/web/NodeRunnerServices.cpp)
    target_include_directories(boxburst_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(boxburst_tests PRIVATE boxburst_app boxburst_sfx boxburst_web_gtest)
    target_precompile_headers(boxburst_tests PRIVATE <gtest/gtest.h> <nlohmann/json.hpp> <string> <vector>)
    boxburst_test_unity(boxburst_tests)
    boxburst_test_definitions(boxburst_tests ${native} ${native}/boxburst)
    # The browser's store is tested against a fake localStorage (tests/web/).
    target_link_options(boxburst_tests PRIVATE ${node_link}
      "SHELL:--js-library ${web_js}/storage.js" "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tests/web/FakeLocalStorage.js")
    set_target_properties(boxburst_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BOXBURST_WEB_OUTPUT}/suite
      LINK_DEPENDS "${web_js}/storage.js;${CMAKE_SOURCE_DIR}/tests/web/FakeLocalStorage.js")
    boxburst_web_resources(boxburst_tests ${BOXBURST_WEB_OUTPUT}/suite)

    # Tests that build but cannot run in node: the command-line tests in files of other tests start
    # the native executable as a process; the debug log's test writes from several threads and the
    # art's test paints behind the frames, and the web build has no threads; and the tests of names
    # that are pipes or devices, which emscripten's view of node's file system reports as plain files.
    set(native_runs
      FastForward.ScriptedLikeAnyButtonAndShownInTheDump
      Faults/RunAfterRun.HoldsTogether/AClickBeforeTheGameIsUpIsRefused
      SideBySide.TwoSeedsTakingTurnsFrameByFrameEachDumpAsIfRunAlone
      SideBySide.OneGameEndingMidVolleyLeavesTheOtherAsIfRunAlone
      DebugLog.KeepsEveryLineWhenThreadsWriteAtOnce
      PictureSet.ASizeAskedForWhileAnotherIsPaintedWaitsForItAndTheLatestWins
      FileIo.AppendNeverWaitsOnAPipeWithOrWithoutAReader FileIo.ReadAllRefusesWhatIsNotADataFileAtOnceAndLeavesIt
      ArtCache.ANameThatIsNotAFileIsPaintedAroundAndLeftAsItIs
      LocalLeaderboard.AFileThatCannotBeReadIsLeftAsItIsAndNeverWrittenOver
      WindowFile.ANameThatIsNotAFileGivesOneLineAndTheFirstSizeAndIsLeftAsItIs)
    list(JOIN native_runs ":" native_filter)
    # One test: the suite in one node process (one process a test would start node 1,500 times).
    add_test(NAME SuiteUnderNode COMMAND boxburst_tests --gtest_filter=-${native_filter})
  endif()
  return()
endif()

# The pages ----------------------------------------------------------------------------------------
# The engine and the game without files, a window or the command line: the page brings its own
# resources (app/web/PageResources.cpp: the sounds synthesised in memory) and store. Only what the
# page's code reaches is linked from the layers.
add_library(boxburst_page_session OBJECT app/web/Page.cpp app/web/PageResources.cpp)
target_compile_options(boxburst_page_session PRIVATE ${BOXBURST_WARNINGS})
target_link_libraries(boxburst_page_session PUBLIC boxburst_app boxburst_sfx)

set(page_js page webgl labels audio services storage artstore)
list(TRANSFORM page_js PREPEND ${web_js}/ OUTPUT_VARIABLE page_js_files)
list(TRANSFORM page_js_files APPEND .js)
set(page_exports _main _bb_page_resize _bb_page_pointer _bb_page_background _bb_page_foreground)
set(hook_exports _malloc _free _bb_hook_step _bb_hook_resume _bb_hook_pointer _bb_hook_button
  _bb_hook_to_screen _bb_hook_run _bb_hook_text _bb_hook_error _bb_hook_dump _bb_hook_seed _bb_hook_frames _bb_hook_art
  _bb_hook_parse _bb_hook_state_hash)

# boxburst_web_page(<target> <folder> [EXPORTS <function>...] [POST_JS <file>...] [SOURCES <file>...])
function(boxburst_web_page target folder)
  cmake_parse_arguments(PAGE "" "" "EXPORTS;POST_JS;SOURCES" ${ARGN})
  add_executable(${target} app/web/PageMain.cpp ${PAGE_SOURCES})
  target_compile_options(${target} PRIVATE ${BOXBURST_WARNINGS})
  target_link_libraries(${target} PRIVATE boxburst_page_session)
  list(JOIN PAGE_EXPORTS "," exports)
  set(options -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sMALLOC=emmalloc
    -sFILESYSTEM=0 -sSUPPORT_ERRNO=0 -sTEXTDECODER=2 -sEXPORTED_FUNCTIONS=${exports})
  foreach(js ${page_js_files})
    list(APPEND options "SHELL:--js-library ${js}")
  endforeach()
  foreach(js ${PAGE_POST_JS})
    list(APPEND options "SHELL:--post-js ${js}")
  endforeach()
  target_link_options(${target} PRIVATE ${options})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME boxburst RUNTIME_OUTPUT_DIRECTORY ${folder}
    LINK_DEPENDS "${page_js_files};${PAGE_POST_JS}")
endfunction()

set(page_dir ${BOXBURST_WEB_OUTPUT}/page)
set(testpage_dir ${BOXBURST_WEB_OUTPUT}/testpage)
boxburst_web_page(boxburst_page ${page_dir} EXPORTS ${page_exports})
boxburst_web_page(boxburst_testpage ${testpage_dir} EXPORTS ${page_exports} ${hook_exports}
  POST_JS ${app_web}/hooks.js ${app_web}/freshprogress.js SOURCES app/web/PageHooks.cpp)
target_compile_definitions(boxburst_testpage PRIVATE BOXBURST_TEST_PAGE)
target_link_options(boxburst_testpage PRIVATE -sEXPORTED_RUNTIME_METHODS=allocateUTF8,UTF8ToString)

# The ASCII letters of DejaVu Sans and Sans Bold as WOFF2: all the game's texts need. Debian's
# python, which has Debian's fontTools (a python of one's own may not).
set(dejavu /usr/share/fonts/truetype/dejavu)
set(fonts ${CMAKE_BINARY_DIR}/fonts)
set(font_files)
foreach(font sans:DejaVuSans sans-bold:DejaVuSans-Bold)
  string(REPLACE ":" ";" pair ${font})
  list(GET pair 0 name)
  list(GET pair 1 ttf)
  add_custom_command(OUTPUT ${fonts}/${name}.woff2
    COMMAND /usr/bin/python3 -m fontTools.subset ${dejavu}/${ttf}.ttf --unicodes=U+0020-007E --flavor=woff2
      --layout-features=kern,liga --drop-tables+=FFTM --no-hinting --desubroutinize
      --output-file=${fonts}/${name}.woff2
    DEPENDS ${dejavu}/${ttf}.ttf
    COMMENT "Cutting the ASCII letters of ${ttf}"
    VERBATIM)
  list(APPEND font_files ${fonts}/${name}.woff2)
endforeach()

# The home screen's icons, painted from the game's art by the host build's painter.
set(icons ${CMAKE_BINARY_DIR}/icons)
set(icon_files ${icons}/192x192/apps/boxburst.png ${icons}/512x512/apps/boxburst.png
  ${icons}/512x512/apps/boxburst-maskable.png)
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${host_painter} ${icons} 192 512
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${host_painter} --maskable ${icons} 512
  DEPENDS ${host_painter} boxburst_host_tools
  COMMENT "Painting the page's icons"
  VERBATIM)

# Each page folder with its document and fonts; the shipping page also made an app a phone can keep
# (cmake/BoxburstOfflinePage.cmake: the manifest, the icons and the service worker, whose cache is
# named by a hash of the page's files).
set(offline ${web_js}/offline)
list(JOIN font_files "|" font_arg)
list(JOIN icon_files "|" icon_arg)
add_custom_command(OUTPUT ${page_dir}/sw.js ${page_dir}/index.html
  COMMAND ${CMAKE_COMMAND} -DPAGE=${page_dir} -DINDEX=${web_js}/index.html -DOFFLINE=${offline}
    -DFONTS=${font_arg} -DICONS=${icon_arg} -DWASM=${page_dir}/boxburst.wasm
    -P ${CMAKE_SOURCE_DIR}/cmake/BoxburstOfflinePage.cmake
  DEPENDS boxburst_page $<TARGET_FILE:boxburst_page> ${web_js}/index.html ${offline}/sw.js
    ${offline}/offline.js ${offline}/manifest.webmanifest ${font_files} ${icon_files}
    ${CMAKE_SOURCE_DIR}/cmake/BoxburstOfflinePage.cmake ${CMAKE_SOURCE_DIR}/cmake/BoxburstPageIndex.cmake
  COMMENT "Making the page an app a phone can keep"
  VERBATIM)
add_custom_command(OUTPUT ${testpage_dir}/index.html
  COMMAND ${CMAKE_COMMAND} -DINDEX=${web_js}/index.html -DWASM=${testpage_dir}/boxburst.wasm
    -DOUT=${testpage_dir}/index.html -P ${CMAKE_SOURCE_DIR}/cmake/BoxburstPageIndex.cmake
  COMMAND ${CMAKE_COMMAND} -E make_directory ${testpage_dir}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${font_files} ${testpage_dir}/fonts/
  DEPENDS ${web_js}/index.html ${font_files} boxburst_testpage $<TARGET_FILE:boxburst_testpage>
    ${CMAKE_SOURCE_DIR}/cmake/BoxburstPageIndex.cmake
  COMMENT "The test page's document and fonts"
  VERBATIM)
add_custom_target(boxburst_pages ALL DEPENDS ${page_dir}/sw.js ${testpage_dir}/index.html)
add_dependencies(boxburst_pages boxburst_testpage)
