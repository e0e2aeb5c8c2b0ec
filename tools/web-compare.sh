#!/usr/bin/env bash
# Plays the same headless cases in the native game and in the node runner and compares their state
# dumps byte for byte. Prints one line per case and "N passed, N failed"; exits 1 on a difference.
#
#   tools/web-compare.sh [native executable] [node runner]
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
native="${1:-$root/build/boxburst}"
runner="${2:-$root/build-web/node/boxburst.js}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# name | options | script (\n between lines; empty: none). The node runner keeps preferences in
# memory, so the native side starts each case from an empty data folder too.
cases=(
  'readme|--seed 7|wait 0.5\nclick btn_playFirst\nwaitfor touch 10'
  'play|--seed 9|wait 0.3\nclick btn_playFirst   # start a run\nwaitfor touch 10'
  'idle|--seed 4 --seconds 1|'
  'dumps|--seed 3|dump\nwait 0.5\ndump'
  'autoplay|--autoplay 2 --seed 11|'
)

passed=0
failed=0
for c in "${cases[@]}"; do
  IFS='|' read -r name options script <<<"$c"
  args=(--headless $options --dump-state)
  if [ -n "$script" ]; then
    printf '%b\n' "$script" >"$scratch/$name.txt"
    args+=(--script "$scratch/$name.txt")
  fi
  mkdir -p "$scratch/$name-data"
  "$native" "${args[@]}" --data-dir "$scratch/$name-data" >"$scratch/$name.native" 2>&1
  native_code=$?
  node "$runner" "${args[@]}" >"$scratch/$name.node" 2>&1
  node_code=$?
  # The autoplay summary says how long it took on the wall clock: the one line that may differ.
  sed -i -E 's/ in [0-9.e+-]+ s \([0-9]+x\)$//' "$scratch/$name.native" "$scratch/$name.node"
  if [ "$native_code" = "$node_code" ] && cmp -s "$scratch/$name.native" "$scratch/$name.node"; then
    echo "same: $name ($(wc -c <"$scratch/$name.native") bytes, exit $native_code)"
    passed=$((passed + 1))
  else
    echo "DIFFERENT: $name (exit native $native_code, node $node_code)"
    cmp "$scratch/$name.native" "$scratch/$name.node" | head -1
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
