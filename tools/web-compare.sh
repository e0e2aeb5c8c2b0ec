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

# The cases: tests/web/cases.txt (name|options|script). The node runner keeps preferences in
# memory, so the native side starts each case from an empty data folder too.
cases=()
while IFS= read -r line; do
  [[ -z "$line" || "$line" == \#* ]] || cases+=("$line")
done <"$root/tests/web/cases.txt"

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
# A long game: the bot's recording of whole runs, replayed as a script by both.
record="$scratch/autoplay-record.txt"
"$native" --headless --autoplay "${BOXBURST_WEB_RECORD_RUNS:-15}" --seed 21 --record "$record" >/dev/null 2>&1
"$native" --headless --seed 21 --script "$record" --dump-state --data-dir "$scratch/record-data" >"$scratch/record.native" 2>&1
native_code=$?
node "$runner" --headless --seed 21 --script "$record" --dump-state >"$scratch/record.node" 2>&1
node_code=$?
frames="$(grep -o '"frame":[0-9]*' "$scratch/record.native" | tail -1 | cut -d: -f2)"
if [ -s "$record" ] && [ "$native_code" = 0 ] && [ "$node_code" = 0 ] && cmp -s "$scratch/record.native" "$scratch/record.node"; then
  echo "same: recorded autoplay ($(wc -l <"$record") script lines, ${frames:-?} frames)"
  passed=$((passed + 1))
else
  echo "DIFFERENT: recorded autoplay (exit native $native_code, node $node_code)"
  cmp "$scratch/record.native" "$scratch/record.node" | head -1
  failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
