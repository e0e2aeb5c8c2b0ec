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

# The cases: tests/web/cases.txt (name|options|script). Each build plays each case in an empty data
# folder of its own, so every case starts from fresh progress.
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
  mkdir -p "$scratch/$name-node-data"
  node "$runner" "${args[@]}" --data-dir "$scratch/$name-node-data" >"$scratch/$name.node" 2>&1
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
node "$runner" --headless --seed 21 --script "$record" --dump-state --data-dir "$scratch/record-node-data" >"$scratch/record.node" 2>&1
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

# ---- Two launches in one data folder --------------------------------------------------------------
# Saved progress across launches: the second launch must continue the first exactly as native does.
# Native plays both in one folder, the node runner both in another (each build keeps its own store
# file there); each launch's output is compared, then the folders' leaderboards and analytics.
two_launches() {
  local dir="$scratch/two-launches" r
  mkdir -p "$dir/native-data" "$dir/node-data"
  local volley='press 540 1000\ndrag 540 1150\ndrag 540 1300\nrelease 540 1300\nwaitfor touch 10'
  # The first changes every kind of saved value: settings, the tutorial, a best score, coins.
  {
    printf '%b\n' 'wait 0.3\nclick btn_setting\nwait 0.5\nclick btn_haptic\nclick btn_sound\nclick btn_settingClose'
    printf '%b\n' 'wait 0.5\nclick btn_playFirst\nwaitfor touch 10'
    for r in 1 2 3 4 5 6; do printf '%b\n' "$volley"; done
    # The seventh volley ends the run: no aiming panel follows it.
    printf '%b\n' "${volley%\\nwaitfor touch 10}" 'wait 6\ndump\nclick btn_noThanks\nwait 1\ndump\nclick btn_getCoin\nwait 1\ndump\nwait 5'
    printf '%b\n' 'click btn_adClose\nwait 0.5\nclick btn_playFirst\nwaitfor touch 10\ndump'
  } >"$dir/launch1.txt"
  # The second shows what it read at once, then plays on from it.
  printf '%b\n' 'dump\nwait 0.3\nclick btn_playFirst\nwaitfor touch 10' "$volley" 'dump' >"$dir/launch2.txt"
  local ok=1 codes=""
  for r in 1 2; do
    "$native" --headless --seed 5 --script "$dir/launch$r.txt" --dump-state --data-dir "$dir/native-data" \
      >"$dir/launch$r.native" 2>&1
    local native_code=$?
    node "$runner" --headless --seed 5 --script "$dir/launch$r.txt" --dump-state --data-dir "$dir/node-data" \
      >"$dir/launch$r.node" 2>&1
    local node_code=$?
    codes+=" $native_code/$node_code"
    if [ "$native_code" != 0 ] || [ "$node_code" != 0 ] || ! cmp -s "$dir/launch$r.native" "$dir/launch$r.node"; then
      echo "DIFFERENT: two launches in one data folder, launch $r (exit native $native_code, node $node_code)"
      cmp "$dir/launch$r.native" "$dir/launch$r.node" | head -1
      ok=0
    fi
  done
  # The events' wall-clock times are the only thing allowed to differ between the two folders.
  local f
  for f in leaderboard.json analytics.jsonl; do
    if ! cmp -s <(sed -E 's/"time":[0-9]+//' "$dir/native-data/$f") <(sed -E 's/"time":[0-9]+//' "$dir/node-data/$f"); then
      echo "DIFFERENT: two launches in one data folder, $f"
      ok=0
    fi
  done
  # A second launch that read nothing back would start with one coin, like the first.
  local coins
  coins="$(head -1 "$dir/launch2.native" | grep -o '"i_coin":[0-9]*' | cut -d: -f2)"
  if [ "${coins:-1}" = 1 ]; then
    echo "DIFFERENT: two launches in one data folder: the second launch did not continue the first"
    ok=0
  fi
  if [ "$ok" = 1 ]; then
    echo "same: two launches in one data folder (second starts at $coins coins; $(wc -c <"$dir/launch2.native") bytes, exit$codes)"
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
}
two_launches
# ---- end of two launches in one data folder -------------------------------------------------------

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
