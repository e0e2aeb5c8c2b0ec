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
#
# The toolchain works offline once NODE_PATH points at the folder where Debian keeps node modules.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-web"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

web_packages=(emscripten clang nodejs brotli python3-fonttools python3-brotli chromium)

setup() {
  local missing=()
  for p in "${web_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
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

# The headless runner for node: the native command line, no window, no SDL, no SQLite.
build() {
  probe
  for src in platform/web/NodeRunnerServices.cpp platform/web/InMemorySqliteStore.cpp; do
    probe_one "$src" | grep -q '^ok ' || { cat "$out/probe/${src//\//_}.o.log" >&2; exit 1; }
  done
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
page_libs=(page webgl labels audio services)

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
    -sEXPORTED_FUNCTIONS="_main,_bb_page_resize,_bb_page_pointer$exports" "${libs[@]}" "$@" \
    -o "$dest/boxburst.js"
  cp "$root/platform/web/index.html" "$dest/index.html"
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
  hooks+=",_bb_hook_frames"
  page_link "$out/testpage" "$hooks" "${shared[@]}" "$obj"/test/*.o --post-js "$root/platform/web/hooks.js" \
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

case "${1:-}" in
setup) setup ;;
probe) probe ;;
build)
  build
  page
  ;;
page) page ;;
size) page_size "$out/page" ;;
*)
  echo "usage: tools/web.sh setup|build|probe|page|size" >&2
  exit 2
  ;;
esac
