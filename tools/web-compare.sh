#!/usr/bin/env bash
# Plays the same headless cases in the native game and in the node runner and compares their output
# and exit code byte for byte: every run the command-line tests recorded (BOXBURST_CASE_DIR, by
# default build/cases) and tests/web/cases.txt, alike ones once, then a long recorded autoplay
# (tools/web-cases.js); then two launches in one data folder. Prints one line per case, the ones node
# cannot play with the reason, and "N passed, N failed, N not played in node"; exits 1 on a
# difference.
#
#   tools/web-compare.sh [native executable] [node runner]
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
native="${1:-$root/build/boxburst}"
runner="${2:-$root/build-web/node/boxburst.js}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

node "$root/tools/web-cases.js" compare "$native" "$runner"
cases_code=$?

# ---- Two launches in one data folder --------------------------------------------------------------
# Saved progress and the run in progress across launches: the second launch must continue the first
# exactly as native does, coming back to the run the first left mid-volley.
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
    # A new run left mid-volley: it is kept in the folder.
    printf '%b\n' 'click btn_adClose\nwait 0.5\nclick btn_playFirst\nwaitfor touch 10' "${volley%\\nwaitfor touch 10}"
    printf '%b\n' 'wait 0.4\ndump'
  } >"$dir/launch1.txt"
  # The second shows what it read at once (the kept run, back behind the pause screen at the frame
  # it was left, the volley in flight), then plays on from it.
  printf '%b\n' 'dump\nclick btn_resume\nwait 0.3\nwaitfor touch 10' "${volley%\\nwaitfor touch 10}" 'wait 3\ndump' \
    >"$dir/launch2.txt"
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
  [ "$ok" = 1 ] || return 1
  echo "same: two launches in one data folder (second starts at $coins coins; $(wc -c <"$dir/launch2.native") bytes, exit$codes)"
}
two_launches
launches_code=$?
# ---- end of two launches in one data folder -------------------------------------------------------

[ "$cases_code" -eq 0 ] && [ "$launches_code" -eq 0 ]
