#!/usr/bin/env bash
# The web build. Web-only packages are installed here, never by tools/setup.sh (the native build
# and CI do not need them).
#
#   tools/web.sh setup   installs what the web build needs (apt-get as root or through sudo)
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

probe() {
  setup
  mkdir -p "$out/probe"
  local flags=(-std=c++20 -O1 -I"$root" -DBOXBURST_ASSERTIONS -fwasm-exceptions
    -Wno-deprecated-experimental-coroutine -ffp-contract=off)
  local ok=0 failed=0 skipped=0 list=()
  while IFS= read -r src; do
    if grep -qE "#include <($native_only)" "$root/$src" 2>/dev/null ||
      grep -qE "#include \"[^\"]*($native_only)" "$root/$src" 2>/dev/null; then
      skipped=$((skipped + 1))
      continue
    fi
    local obj="$out/probe/${src//\//_}.o"
    if em++ "${flags[@]}" -c "$root/$src" -o "$obj" 2>"$obj.log"; then
      ok=$((ok + 1))
    else
      failed=$((failed + 1))
      list+=("$src")
    fi
  done < <(cd "$root" && ls platform/*.cpp platform/*/*.cpp core/*.cpp field/*.cpp shooting/*.cpp \
    ui/*.cpp ads/*.cpp shell/*.cpp scene/*.cpp autoplay/*.cpp app/*.cpp 2>/dev/null)
  echo "web probe: $ok compiled, $failed failed, $skipped left out (window, SDL or SQLite)"
  for f in "${list[@]}"; do
    echo "  failed: $f (see build-web/probe/${f//\//_}.o.log)"
  done
}

case "${1:-}" in
setup) setup ;;
probe) probe ;;
*)
  echo "usage: tools/web.sh setup|probe" >&2
  exit 2
  ;;
esac
