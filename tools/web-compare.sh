#!/usr/bin/env bash
# Plays the same headless cases in the native game and in the node runner and compares their output
# and exit code byte for byte: every run the command-line tests recorded (BOXBURST_CASE_DIR, by
# default build/cases) and tests/web/cases.txt, alike ones once, then a long recorded autoplay
# (tools/web-cases.js). Prints one line per case, the ones node cannot play with the reason, and
# "N passed, N failed, N not played in node"; exits 1 on a difference.
#
#   tools/web-compare.sh [native executable] [node runner]
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
native="${1:-$root/build/boxburst}"
runner="${2:-$root/build-web/node/boxburst.js}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
exec node "$root/tools/web-cases.js" compare "$native" "$runner"
