#!/usr/bin/env bash
# The web build: a driver of CMake's web presets (CMakePresets.json, cmake/BoxburstWeb.cmake) and of
# the web tests. Web-only packages are installed here, never by tools/setup.sh (the native build and
# CI do not need them).
#
#   tools/web.sh setup   installs what the web build needs (apt-get as root or through sudo): the
#                        native packages (tools/setup.sh: the host tools are native programs), then
#                        emscripten, node, Chromium and the rest
#   tools/web.sh build   builds the presets web-node (the headless runner for node,
#                        build-web/node/boxburst.js, run as node build-web/node/boxburst.js --headless
#                        ... with the native options) and web-page (the page in build-web/page/, the
#                        test page in build-web/testpage/; docs/web.md), with the host tools they need
#                        when no native build has them. Incremental: only what changed is built again
#   tools/web.sh serve [PORT]
#                        serves build-web/page/ on the local network (default port 8080) as a static
#                        server does (the build's brotli and gzip files, validators: tools/web-serve.py)
#                        and prints the address a phone on the same network opens
#   tools/web.sh test    sets up and builds what is missing, then runs every web test: the node
#                        runner against native (tools/web-compare.sh), the suite under node and the
#                        layer probes (the test preset web-node) and the browser tests
#                        (tools/browser/run.js); exits 1 when one of them fails. The replays play the
#                        runs the native command-line tests recorded into BOXBURST_CASE_DIR (default
#                        build/cases; recorded here when it has none) and tests/web/cases.txt
#   tools/web.sh size    prints the page's size as a server sends it (docs/performance.md)
#
# BOXBURST_WEB_JOBS sets the build's parallel jobs (default: Ninja's). The toolchain works offline
# once NODE_PATH points at the folder where Debian keeps node modules.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-web"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

web_packages=(emscripten clang nodejs npm brotli python3-fonttools python3-brotli chromium googletest)

setup() {
  bash "$root/tools/setup.sh"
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

# preset NAME [TARGET]: configures the preset NAME (the first time, or after a change of the presets)
# and builds its build preset, or the build preset TARGET of the same configuration.
preset() {
  local jobs=()
  [ -n "${BOXBURST_WEB_JOBS:-}" ] && jobs=(-j "$BOXBURST_WEB_JOBS")
  (cd "$root" && cmake --preset "$1" >/dev/null && cmake --build --preset "${2:-$1}" "${jobs[@]}")
}

build() {
  preset web-node
  preset web-page
  echo "web: built build-web/node/boxburst.js, build-web/page/ ($(page_size "$out/page")) and build-web/testpage/"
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
# recorded here by running the native suite (every run of the real executable in it is recorded),
# so that no case is left out unseen.
record_cases() {
  export BOXBURST_CASE_DIR="${BOXBURST_CASE_DIR:-$root/build/cases}"
  compgen -G "$BOXBURST_CASE_DIR/*.json" >/dev/null && return 0
  [ -x "$root/build/boxburst_tests" ] || { echo "web: build the native game and its tests first (build/)" >&2; exit 1; }
  echo "web: no recorded cases in $BOXBURST_CASE_DIR: recording them by running the native tests"
  mkdir -p "$BOXBURST_CASE_DIR"
  ctest --test-dir "$root/build" -j "${BOXBURST_WEB_JOBS:-3}" -E '^Layers\.' >"$out/record-cases.log" 2>&1 ||
    { echo "web: the native tests failed (build-web/record-cases.log)" >&2; exit 1; }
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
  preset web-node
  since "$start" "node runner build"
  start=$SECONDS
  preset web-page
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
  if preset web-node web-suite; then
    since "$start" "suite build"
    start=$SECONDS
    (cd "$root" && ctest --preset web-node) || failed+=("suite under node and layer probes")
    since "$start" "suite under node and layer probes"
  else
    failed+=("suite build")
  fi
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
build)
  setup
  build
  ;;
size) page_size "$out/page" ;;
test) web_test ;;
serve)
  shift
  serve "$@"
  ;;
*)
  echo "usage: tools/web.sh setup|build|test|serve [PORT]|size" >&2
  exit 2
  ;;
esac
