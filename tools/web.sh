#!/usr/bin/env bash
# The web build. Web-only packages are installed here, never by tools/setup.sh (the native build
# and CI do not need them).
#
#   tools/web.sh setup   installs what the web build needs (apt-get as root or through sudo)
#   tools/web.sh build   builds the headless runner for node as build-web/node/boxburst.js, run as
#                        node build-web/node/boxburst.js --headless ... with the native options
#   tools/web.sh probe   compiles every translation unit that has no window, sound or SQLite code
#                        with em++ into build-web/probe and prints which ones fail
#
# The toolchain works offline once NODE_PATH points at the folder where Debian keeps node modules.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-web"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

web_packages=(emscripten clang nodejs brotli)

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

case "${1:-}" in
setup) setup ;;
probe) probe ;;
build) build ;;
*)
  echo "usage: tools/web.sh setup|build|probe" >&2
  exit 2
  ;;
esac
