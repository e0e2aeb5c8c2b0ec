#!/usr/bin/env bash
# The web build. Web-only packages are installed here, never by tools/setup.sh (the native build
# and CI do not need them).
#
#   tools/web.sh setup   installs what the web build needs (apt-get as root or through sudo)
#   tools/web.sh build   builds the headless runner for node as build-web/node/boxburst.js, run as
#                        node build-web/node/boxburst.js --headless ... with the native options,
#                        the page into build-web/page/ and the test page into build-web/testpage/
#                        (docs/web.md)
#   tools/web.sh probe   compiles every translation unit that has no window, sound or SQLite code
#                        with em++ into build-web/probe and prints which ones fail
#   tools/web.sh serve [PORT]
#                        serves build-web/page/ on the local network (default port 8080) as a static
#                        server does (the build's brotli and gzip files, validators: tools/web-serve.py)
#                        and prints the address a phone on the same network opens
#   tools/web.sh test    sets up and builds what is missing, then runs every web test: the node
#                        runner against native (tools/web-compare.sh), the suite under node and the
#                        browser tests (tools/browser/run.js); exits 1 when one of them fails. The
#                        replays play the runs the native command-line tests recorded into
#                        BOXBURST_CASE_DIR (default build/cases; recorded here when it has none) and
#                        tests/web/cases.txt
#   tools/web.sh suite   builds the test suite for node as build-web/suite/boxburst_tests.js (all
#                        but the tests of SQLite, SDL and the native executable) and runs it
#
# The toolchain works offline once NODE_PATH points at the folder where Debian keeps node modules.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-web"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

web_packages=(emscripten clang nodejs npm brotli python3-fonttools python3-brotli chromium googletest)

setup() {
  local missing=()
  for p in "${web_packages[@]}"; do
    # A node that brings its own npm conflicts with Debian's npm package: either one does.
    [ "$p" = npm ] && command -v npm >/dev/null 2>&1 && continue
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then return 0; fi
  echo "web: installing ${missing[*]}"
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "web: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    as_root=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Sources the web build leaves out: the window, SDL sound and services, SQLite, the native entry.
native_only='SDL|Sdl|sdl|sqlite3|SDL_ttf|SDL_image|SDL_mixer'

# Debian's header-only libraries, seen through a folder of their own: adding /usr/include itself
# would put the system's C headers in front of emscripten's.
header_libs() {
  mkdir -p "$out/include"
  for h in /usr/include/pcg_random.hpp /usr/include/pcg_extras.hpp /usr/include/pcg_uint128.hpp \
    /usr/include/nlohmann /usr/include/CLI; do
    [ -e "$h" ] || { echo "web: $h is missing: run tools/setup.sh" >&2; exit 1; }
    ln -sfn "$h" "$out/include/$(basename "$h")"
  done
}

probe_one() {
  local src="$1" obj="$out/probe/${1//\//_}.o"
  if em++ -std=c++20 -O1 -I"$root" -isystem "$out/include" -DBOXBURST_ASSERTIONS -DBOXBURST_VERSION=\"0.1.0\" -fwasm-exceptions \
    -Wno-deprecated-experimental-coroutine -ffp-contract=off -c "$root/$src" -o "$obj" 2>"$obj.log"; then
    echo "ok $src"
  else
    echo "failed $src"
  fi
}

probe() {
  setup
  header_libs
  rm -rf "$out/probe"
  mkdir -p "$out/probe"
  local sources=() skipped=0
  while IFS= read -r src; do
    # The web's own files are the runner's or the page's, added where each is linked.
    [[ "$src" == platform/web/* ]] && continue
    if grep -qE "#include [<\"][^>\"]*($native_only)" "$root/$src"; then
      skipped=$((skipped + 1))
    else
      sources+=("$src")
    fi
  done < <(cd "$root" && ls platform/*.cpp platform/*/*.cpp core/*.cpp field/*.cpp shooting/*.cpp \
    ui/*.cpp ads/*.cpp shell/*.cpp scene/*.cpp autoplay/*.cpp app/*.cpp 2>/dev/null)
  export -f probe_one
  export root out
  local results
  results="$(printf '%s\n' "${sources[@]}" | xargs -P4 -I{} bash -c 'probe_one "$1"' _ {} | sort)"
  local ok failed
  ok="$(grep -c '^ok ' <<<"$results" || true)"
  failed="$(grep -c '^failed ' <<<"$results" || true)"
  echo "web probe: $ok compiled, $failed failed, $skipped left out (window, SDL or SQLite)"
  grep '^failed ' <<<"$results" | sed 's|^failed \(.*\)|  failed: \1|' || true
  local size
  size="$(du -cb "$out"/probe/*.o 2>/dev/null | tail -1 | cut -f1)"
  echo "web probe: objects $size bytes in build-web/probe"
}

# The headless runner for node: the native command line, no window, no SDL, no SQLite (its data
# folder's store is a JSON file, platform/prefs/DataFolderStore.h).
build() {
  probe
  probe_one platform/web/NodeRunnerServices.cpp | grep -q '^ok ' ||
    { cat "$out/probe/platform_web_NodeRunnerServices.cpp.o.log" >&2; exit 1; }
  mkdir -p "$out/node"
  # Synchronous start: node 20's global fetch cannot load a file path, which the asynchronous
  # start of this emscripten tries first.
  em++ -O1 -fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sENVIRONMENT=node \
    -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0 "$out"/probe/*.o -o "$out/node/boxburst.js"
  # The sounds are synthesised by the native build; the runner finds them next to itself.
  [ -d "$root/build/resources" ] || { echo "web: build the native game first (build/resources)" >&2; exit 1; }
  rm -rf "$out/node/resources"
  cp -r "$root/build/resources" "$out/node/resources"
  echo "web: built build-web/node/boxburst.js ($(stat -c %s "$out/node/boxburst.wasm") bytes of wasm)"
}

# The page: what the node runner has but the command line, the state dump, the files and SQLite,
# with the browser's drawing, sound, input and services (platform/web/). No exceptions, sized for
# the download. The test page adds the dump and the test hooks.
page_flags=(-std=c++20 -Oz -flto -fno-exceptions -DNDEBUG -DBOXBURST_VERSION=\"0.1.0\" -I"$root"
  -isystem "$out/include" -Wno-deprecated-experimental-coroutine -ffp-contract=off)
page_libs=(page webgl labels audio services storage)

page_compile() {
  local src="$1" dir="$2" obj
  shift 2
  obj="$dir/${src//\//_}.o"
  if ! em++ "${page_flags[@]}" "$@" -c "$root/$src" -o "$obj" 2>"$obj.log"; then
    echo "web: $src does not compile for the page:" >&2
    cat "$obj.log" >&2
    return 1
  fi
}

# The ASCII letters of DejaVu Sans and Sans Bold as WOFF2: all the game's texts need.
page_fonts() {
  local dest="$1/fonts" dejavu=/usr/share/fonts/truetype/dejavu
  mkdir -p "$dest"
  local f
  for f in sans:DejaVuSans sans-bold:DejaVuSans-Bold; do
    # Debian's python, which has Debian's fontTools (a python of one's own may not).
    /usr/bin/python3 -m fontTools.subset "$dejavu/${f#*:}.ttf" --unicodes=U+0020-007E --flavor=woff2 \
      --layout-features='kern,liga' --drop-tables+=FFTM --no-hinting --desubroutinize --output-file="$dest/${f%%:*}.woff2"
  done
}

page_link() {
  local dest="$1" exports="$2"
  shift 2
  local libs=()
  for l in "${page_libs[@]}"; do libs+=(--js-library "$root/platform/web/$l.js"); done
  mkdir -p "$dest"
  em++ -Oz -flto -fno-exceptions -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 \
    -sMALLOC=emmalloc -sFILESYSTEM=0 -sSUPPORT_ERRNO=0 -sTEXTDECODER=2 \
    -sEXPORTED_FUNCTIONS="_main,_bb_page_resize,_bb_page_pointer,_bb_page_background,_bb_page_foreground$exports" "${libs[@]}" "$@" \
    -o "$dest/boxburst.js"
  # The loading screen's bar counts the wasm's bytes against its size.
  sed "s|@WASM_BYTES@|$(stat -c %s "$dest/boxburst.wasm")|" "$root/platform/web/index.html" >"$dest/index.html"
  page_fonts "$dest"
}

page() {
  header_libs
  local obj="$out/page-obj" sources=()
  rm -rf "$obj" "$out/page" "$out/testpage"
  mkdir -p "$obj/ship" "$obj/test"
  # The engine and the game without what needs files, a window or the command line; the page
  # brings its own resources (PageResources.cpp) and store.
  while IFS= read -r src; do
    grep -qE "#include [<\"][^>\"]*($native_only)" "$root/$src" && continue
    case "$src" in
    platform/audio/AudioClip.cpp | platform/prefs/ResourceDirectory.cpp | scene/StateDump.cpp) continue ;;
    platform/web/NodeRunnerServices.cpp | platform/web/PageMain.cpp | platform/web/PageHooks.cpp) continue ;;
    esac
    sources+=("$src")
  done < <(cd "$root" && ls platform/*.cpp platform/*/*.cpp core/*.cpp field/*.cpp shooting/*.cpp \
    ui/*.cpp ads/*.cpp shell/*.cpp scene/*.cpp app/GameSession.cpp tools/sfxgen/Effects.cpp \
    tools/sfxgen/Synth.cpp)
  export -f page_compile
  export root out
  export page_flags_line="${page_flags[*]}"
  printf '%s\n' "${sources[@]}" | xargs -P3 -I{} bash -c 'page_flags=($page_flags_line); page_compile "$1" "$2"' _ {} "$obj/ship"
  page_compile platform/web/PageMain.cpp "$obj/ship"
  local test_sources=(scene/StateDump.cpp app/HeadlessRunner.cpp app/Script.cpp app/ScriptRecorder.cpp
    platform/web/PageHooks.cpp)
  for src in "${test_sources[@]}"; do page_compile "$src" "$obj/test"; done
  page_compile platform/web/PageMain.cpp "$obj/test" -DBOXBURST_TEST_PAGE
  local shared=()
  for o in "$obj"/ship/*.o; do [ "$(basename "$o")" = platform_web_PageMain.cpp.o ] || shared+=("$o"); done
  page_link "$out/page" "" "$obj/ship/platform_web_PageMain.cpp.o" "${shared[@]}"
  local hooks=",_malloc,_free,_bb_hook_step,_bb_hook_resume,_bb_hook_pointer,_bb_hook_button"
  hooks+=",_bb_hook_to_screen,_bb_hook_run,_bb_hook_text,_bb_hook_error,_bb_hook_dump,_bb_hook_seed"
  hooks+=",_bb_hook_frames,_bb_hook_parse"
  page_link "$out/testpage" "$hooks" "${shared[@]}" "$obj"/test/*.o --post-js "$root/platform/web/hooks.js" \
    --post-js "$root/platform/web/freshprogress.js" \
    -sEXPORTED_RUNTIME_METHODS=allocateUTF8,UTF8ToString
  echo "web: built build-web/page/ ($(page_size "$out/page")) and build-web/testpage/"
}

# Bytes of the page's files as served: brotli (best) and gzip (-9), summed.
page_size() {
  local br=0 gz=0 f
  for f in "$1"/index.html "$1"/boxburst.js "$1"/boxburst.wasm "$1"/fonts/*.woff2; do
    br=$((br + $(brotli -c -q 11 "$f" | wc -c)))
    gz=$((gz + $(gzip -c -9 "$f" | wc -c)))
  done
  echo "$br bytes brotli, $gz bytes gzip"
}

# True when OBJ exists and is newer than every file its dependency list (OBJ.d) names.
up_to_date() {
  local obj="$1" dep
  [ -f "$obj" ] && [ -f "$obj.d" ] || return 1
  for dep in $(sed -e 's/^[^:]*://' -e 's/\\$//' "$obj.d"); do
    [ "$dep" -nt "$obj" ] && return 1
  done
  return 0
}

# What makes the page an app a phone can keep: the manifest, its icons (painted from the game's art by
# the native build's icon painter) and the service worker that caches the page for offline play. Runs
# on a built build-web/page/; the cache's name is a hash of the page's files, so every build that
# changes a file replaces the cache of the one before.
offline_page() {
  local page="$out/page" src="$root/platform/web/offline"
  [ -f "$page/index.html" ] || { echo "web: no build-web/page/index.html to make offline" >&2; exit 1; }
  local painter="$root/build/boxburst_iconpaint"
  [ -x "$painter" ] || { echo "web: build the native game first ($painter)" >&2; exit 1; }
  "$painter" "$out/icons" 192 512 >/dev/null
  "$painter" --maskable "$out/icons" 512 >/dev/null
  mkdir -p "$page/icons"
  for n in 192 512; do cp "$out/icons/${n}x${n}/apps/boxburst.png" "$page/icons/icon-$n.png"; done
  cp "$out/icons/512x512/apps/boxburst-maskable.png" "$page/icons/icon-maskable-512.png"
  cp "$src/manifest.webmanifest" "$src/offline.js" "$page/"
  # The page names its manifest, icon and the worker's registration in its head.
  if ! grep -q 'manifest.webmanifest' "$page/index.html"; then
    sed -i 's|</head>|<link rel="manifest" href="manifest.webmanifest"><link rel="icon" href="icons/icon-192.png"><link rel="apple-touch-icon" href="icons/icon-192.png"><script src="offline.js" defer></script>\n</head>|' "$page/index.html"
  fi
  grep -q 'manifest.webmanifest' "$page/index.html" || { echo "web: build-web/page/index.html has no </head>" >&2; exit 1; }
  local files build
  files="$(cd "$page" && find . -type f ! -name sw.js ! -name '*.br' ! -name '*.gz' | sed 's|^\./||' | LC_ALL=C sort)"
  build="$(cd "$page" && cat $files | sha256sum | cut -c1-16)"
  local list
  list="$(sed -e 's|^index.html$|./|' -e 's|.*|"&"|' <<<"$files" | paste -sd, -)"
  sed -e "s|@BUILD@|$build|" -e "s|@FILES@|[$list]|" "$src/sw.js" >"$page/sw.js"
  echo "web: offline cache boxburst-$build of $(wc -l <<<"$files") files"
  precompress "$page"
}

# Beside each text file of the page, its brotli (best) and gzip (-9) forms, for a server that sends
# them to a browser taking that encoding (tools/web-serve.py; docs/web.md for other servers). Fonts
# and pictures are compressed already.
precompress() {
  local f
  while IFS= read -r f; do
    brotli -f -q 11 -o "$f.br" "$f"
    gzip -c -n -9 "$f" >"$f.gz"
    touch -r "$f" "$f.br" "$f.gz"
  done < <(find "$1" -type f \( -name '*.html' -o -name '*.js' -o -name '*.wasm' -o -name '*.webmanifest' \))
}

# The page for a phone on the same network. Browsers register service workers only in a secure
# context: over plain http from another device the page plays but is not kept for offline play
# (docs/web.md says what does).
serve() {
  local port="${1:-8080}" page="$out/page"
  [ -f "$page/index.html" ] || { echo "web: no page yet: run tools/web.sh build" >&2; exit 1; }
  local address
  address="$(hostname -I 2>/dev/null | awk '{print $1}')"
  echo "web: serving build-web/page/ on port $port; open on a phone on this network:"
  echo "     http://${address:-ADDRESS}:$port/"
  echo "     (this machine: http://localhost:$port/; Ctrl+C stops)"
  # Precompressed files with their Content-Encoding, validators and no-cache (tools/web-serve.py).
  exec python3 "$root/tools/web-serve.py" "$page" "$port"
}

# The test suite under node. Left out: what tests SQLite, SDL or the software renderer on SDL
# surfaces, which the web build does not have (the browser's store has its tests in tests/web/); the
# installed game's folders; and the contract checks' death tests, which need a process to fork.
suite_native_only=(
  tests/platform/PreferenceStoreTest.cpp tests/support/RefusingDisk.cpp tests/core/FailedSaveTest.cpp
  tests/render/GpuRendererTest.cpp tests/render/SoftwareRendererTest.cpp tests/render/PhysicsDebugViewTest.cpp
  tests/render/BandedBlitterTest.cpp
  tests/install/InstalledGameTest.cpp tests/platform/ContractCheckTest.cpp tests/app/WindowStressCliTest.cpp
)
# Tests that build but cannot run in node: the command-line tests start the native executable as a
# process (tools/web-compare.sh and the browser tests play their scripts in node and the page
# instead); and the debug log's test writes from several threads.
suite_native_runs=(
  'HeadlessCli.*' 'Cases/HeadlessCliErrors.*' 'Cases/BadInputCli.*' 'Autoplay.*' 'GameOverCli.*' 'LocalAdsCli.*'
  'Screenshot.*' 'ShootingCli.*' 'WindowLaunch.*' 'FastForward.ScriptedLikeAnyButtonAndShownInTheDump'
  'Faults/RunAfterRun.HoldsTogether/AClickBeforeTheGameIsUpIsRefused'
  'SideBySide.TwoSeedsTakingTurnsFrameByFrameEachDumpAsIfRunAlone'
  'SideBySide.OneGameEndingMidVolleyLeavesTheOtherAsIfRunAlone'
  'DebugLog.KeepsEveryLineWhenThreadsWriteAtOnce' 'PinnedGame.*'
)
gtest_src=/usr/src/googletest

# em++ with the suite's flags, then the rest of the command.
suite_cxx() {
  em++ -std=c++20 -O1 -I"$root" -I"$root/tests" -isystem "$out/include" -isystem "$gtest_src/googletest/include" \
    -isystem "$gtest_src/googlemock/include" -DBOXBURST_ASSERTIONS -DBOXBURST_VERSION=\"0.1.0\" -fwasm-exceptions \
    -DBOXBURST_EXE=\"$root/build/boxburst\" -DBOXBURST_BUILD_DIR=\"$root/build\" -DBOXBURST_CMAKE=\"cmake\" \
    -DBOXBURST_FUZZ_CORPUS=\"$root/tests/fuzz/corpus\" -DBOXBURST_SOURCE_DIR=\"$root\" -DGTEST_HAS_PTHREAD=0 \
    -Wno-deprecated-experimental-coroutine -ffp-contract=off "$@"
}

# GoogleTest and JSON parsed once for every test file, as the native Clang build does: half of the
# suite's build time.
suite_pch() {
  local header="$out/suite/pch.h"
  mkdir -p "$out/suite"
  printf '#include <gtest/gtest.h>\n#include <nlohmann/json.hpp>\n#include <string>\n#include <vector>\n' >"$header.new"
  cmp -s "$header.new" "$header" || mv "$header.new" "$header"
  rm -f "$header.new"
  up_to_date "$header.pch" || suite_cxx -x c++-header -MMD -MF "$header.pch.d" "$header" -o "$header.pch"
}

suite_compile() {
  local src="$1" obj="$out/suite/obj/${1//\//_}.o"
  up_to_date "$obj" && [ "$obj" -nt "$out/suite/pch.h.pch" ] && { echo "ok $src"; return; }
  if suite_cxx -include-pch "$out/suite/pch.h.pch" -MMD -MF "$obj.d" -c "$root/$src" -o "$obj" 2>"$obj.log"; then
    echo "ok $src"
  else
    rm -f "$obj"
    echo "failed $src"
  fi
}

# GoogleTest from Debian's source, built once with em++.
suite_gtest() {
  [ -d "$gtest_src/googletest/src" ] || { echo "web: $gtest_src is missing (Debian's googletest)" >&2; exit 1; }
  mkdir -p "$out/suite/gtest"
  local lib
  for lib in googletest/src/gtest-all googlemock/src/gmock-all; do
    local obj="$out/suite/gtest/$(basename "$lib").o"
    [ -f "$obj" ] && continue
    em++ -std=c++20 -O1 -fwasm-exceptions -DGTEST_HAS_PTHREAD=0 -isystem "$gtest_src/googletest/include" \
      -isystem "$gtest_src/googlemock/include" -I"$gtest_src/googletest" -I"$gtest_src/googlemock" \
      -c "$gtest_src/$lib.cc" -o "$obj"
  done
}

# The suite on the probe's objects (tools/web.sh suite makes them first; the test pass has them from
# the build).
suite() {
  # The node runner's stand-ins for the native files, and the page's store for its own tests.
  local src
  for src in platform/web/NodeRunnerServices.cpp platform/web/WebPreferenceStore.cpp; do
    probe_one "$src" | grep -q '^ok ' || { cat "$out/probe/${src//\//_}.o.log" >&2; exit 1; }
  done
  suite_gtest
  suite_pch
  mkdir -p "$out/suite/obj"
  local sources=()
  while IFS= read -r src; do
    [[ " ${suite_native_only[*]} " == *" $src "* ]] || sources+=("$src")
  done < <(cd "$root" && find tests -name '*.cpp' | sort)
  export -f suite_compile suite_cxx up_to_date
  export root out gtest_src
  local results
  results="$(printf '%s\n' "${sources[@]}" | xargs -P"${BOXBURST_WEB_JOBS:-3}" -I{} bash -c 'suite_compile "$1"' _ {} | sort)"
  if grep -q '^failed ' <<<"$results"; then
    grep '^failed ' <<<"$results" | while read -r _ src; do
      echo "web suite: $src does not compile:" >&2
      head -20 "$out/suite/obj/${src//\//_}.o.log" >&2
    done
    exit 1
  fi
  local objs=()
  for o in "$out"/probe/*.o; do [[ "$o" == */app_main.cpp.o ]] || objs+=("$o"); done
  for src in "${sources[@]}"; do objs+=("$out/suite/obj/${src//\//_}.o"); done
  em++ -O1 -fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1 \
    -sWASM_ASYNC_COMPILATION=0 --js-library "$root/platform/web/storage.js" \
    --pre-js "$root/tests/web/FakeLocalStorage.js" "${objs[@]}" "$out"/suite/gtest/*.o \
    -o "$out/suite/boxburst_tests.js"
  rm -rf "$out/suite/resources"
  cp -r "$root/build/resources" "$out/suite/resources"
  echo "web suite: built build-web/suite/boxburst_tests.js from ${#sources[@]} test files"
  node "$out/suite/boxburst_tests.js" --gtest_filter="-$(IFS=:; echo "${suite_native_runs[*]}")" "$@"
}

# The browser tests' one package from npm, pinned with its lock file, installed into build-web/.
npm_setup() {
  local want
  want="$(sed -n 's/.*"puppeteer-core": "\(.*\)".*/\1/p' "$root/tools/browser/package.json")"
  if [ "$(node -p "try { require('$out/node_modules/puppeteer-core/package.json').version } catch (e) { '' }")" = "$want" ] &&
    cmp -s "$root/tools/browser/package-lock.json" "$out/package-lock.json"; then
    return 0
  fi
  mkdir -p "$out"
  cp "$root/tools/browser/package.json" "$root/tools/browser/package-lock.json" "$out/"
  echo "web: installing puppeteer-core $want into build-web/node_modules"
  (cd "$out" && npm ci --no-audit --no-fund --loglevel=error)
}

# since START NAME: says how long NAME took since SECONDS was START.
since() {
  echo "web: $2 took $((SECONDS - $1)) s"
}

# The command-line tests' recorded headless runs, which the node runner and the test page replay
# (tools/web-cases.js): tools/test.sh records them in its first native pass. Without any, they are
# recorded here by running the native tests that start the executable (the test files that call
# tests/support/Shell.h's runners), so that no case is left out unseen.
record_cases() {
  export BOXBURST_CASE_DIR="${BOXBURST_CASE_DIR:-$root/build/cases}"
  compgen -G "$BOXBURST_CASE_DIR/*.json" >/dev/null && return 0
  [ -x "$root/build/boxburst_tests" ] || { echo "web: build the native game and its tests first (build/)" >&2; exit 1; }
  local files suites
  files="$(cd "$root" && grep -lrE '\b(RunGame|RunHeadlessScript|PlayScript)\(' tests --include='*.cpp' | grep -v '^tests/support/')"
  suites="$(cd "$root" && sed -nE 's/^TEST(_P|_F)?\(([A-Za-z0-9_]+),.*/\2/p' $files | sort -u | paste -sd'|' -)"
  echo "web: no recorded cases in $BOXBURST_CASE_DIR: recording them by running the native command-line tests ($suites)"
  mkdir -p "$BOXBURST_CASE_DIR"
  ctest --test-dir "$root/build" -j "${BOXBURST_WEB_JOBS:-3}" -R "(^|/)($suites)\." >"$out/record-cases.log" 2>&1 ||
    { echo "web: the native command-line tests failed (build-web/record-cases.log)" >&2; exit 1; }
}

# Every web test, each run even when one before it failed. The browser tests spend most of their
# time waiting for the browser's frames: they run beside the suite's build, their lines printed
# when they are done.
web_test() {
  local start=$SECONDS
  setup
  npm_setup
  since "$start" "setup"
  start=$SECONDS
  build
  since "$start" "node runner build"
  start=$SECONDS
  page
  offline_page
  since "$start" "pages build"
  start=$SECONDS
  record_cases
  since "$start" "recorded cases"
  local failed=() browser_log="$out/browser-tests.log" browser_start=$SECONDS
  node "$root/tools/browser/run.js" --native "$root/build/boxburst" >"$browser_log" 2>&1 &
  local browser=$!
  start=$SECONDS
  bash "$root/tools/web-compare.sh" || failed+=("node runner against native")
  since "$start" "node runner against native"
  start=$SECONDS
  # Its own shell, so that set -e holds inside it.
  bash "$root/tools/web.sh" suite-only || failed+=("suite under node")
  since "$start" "suite under node"
  wait "$browser" || failed+=("browser tests")
  cat "$browser_log"
  since "$browser_start" "browser tests (beside the two above)"
  if [ ${#failed[@]} -gt 0 ]; then
    echo "web: failed: $(IFS=,; echo "${failed[*]}")" >&2
    return 1
  fi
}

case "${1:-}" in
setup) setup ;;
probe) probe ;;
build)
  build
  page
  offline_page
  ;;
page)
  page
  offline_page
  ;;
size) page_size "$out/page" ;;
test) web_test ;;
serve)
  shift
  serve "$@"
  ;;
suite)
  shift
  probe
  suite "$@"
  ;;
suite-only) suite ;;
*)
  echo "usage: tools/web.sh setup|build|test|serve [PORT]|probe|page|size|suite [gtest options]" >&2
  exit 2
  ;;
esac
