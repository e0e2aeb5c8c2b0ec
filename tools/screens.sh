#!/usr/bin/env bash
# Writes a screenshot of every screen of the game, headless (540 x 960), to look at by eye:
#
#   bash tools/screens.sh [OUT_DIR]        (default build/screens; the game: $BOXBURST or build/boxburst)
#
# home, aiming (with the first-run tutorial), two volleys (bomb blasts, laser beams), the reward
# selection and its pay prompt, game over, the ending screen, the local interstitial and rewarded ad
# screens, and the settings popup. Each comes from a headless script with a fixed seed; where the way
# there depends on play (the turns to a reward or to a game over), the script is grown turn by turn
# from the game's own state dumps, and every picture is checked against the dump before it is kept.
# Saved progress (coins, balls, the tutorial flag) is written with the sqlite3 tool.
set -euo pipefail
cd "$(dirname "$0")/.."

game=${BOXBURST:-build/boxburst}
out=${1:-build/screens}
seed=3
[ -x "$game" ] || { echo "screens: no game at $game (build it first)" >&2; exit 1; }
command -v sqlite3 >/dev/null || { echo "screens: needs the sqlite3 tool (tools/setup.sh)" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# progress NAME COINS NORMAL BOMB HORIZONTAL VERTICAL ALL TUTORIAL_DONE: a saved progress to start from.
progress() {
  mkdir -p "$work/$1"
  sqlite3 "$work/$1/prefs.sqlite" \
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);
     INSERT INTO prefs VALUES ('i_coin',$2),('i_normalBallCount',$3),('i_bombBallCount',$4),
       ('i_lazerHorizonBallCount',$5),('i_lazerVerticalBallCount',$6),('i_lazerAllBallCount',$7),
       ('isTutorialFinish',$8);"
}

# play PROGRESS SCRIPT [SCREENSHOT]: runs SCRIPT from a fresh copy of PROGRESS (or none) and prints
# the dumps. Fails with the game's message when the script does.
play() {
  local data="$work/run"
  rm -rf "$data"
  mkdir -p "$data"
  if [ -n "$1" ]; then cp "$work/$1/prefs.sqlite" "$data/"; fi
  local shot=()
  if [ -n "${3:-}" ]; then shot=(--screenshot "$3"); fi
  printf '%s' "$2" | "$game" --headless --seed "$seed" --data-dir "$data" --script - --dump-state "${shot[@]}"
}

# shoot NAME PROGRESS SCRIPT EXPECTED: the screenshot NAME.png, kept only if the state at its frame
# matches the pattern EXPECTED (grep -E on the dump).
shoot() {
  local state
  state=$(play "$2" "$3" "$out/$1.png" | tail -n 1)
  if ! grep -Eq "$4" <<<"$state"; then
    echo "screens: $1: the game is not where the script meant it to be (expected $4)" >&2
    rm -f "$out/$1.png"
    exit 1
  fi
  echo "screens: $out/$1.png"
}

readonly opened='"BallSelectPopupManaber":\{"isOpened":true'
readonly over='"isGameOver":true'
# One careless shot: a long drag down and to the left, so the ball leaves up and to the right.
readonly turn=$'waitfor touch 30\npress 540 1000\ndrag 200 1150\nrelease 200 1150\n'

# grow PROGRESS UNTIL: a script from the home screen that plays careless turns, taking the first free
# offer whenever the reward selection opens, until the state matches UNTIL ($opened or $over).
grow() {
  local script=$'wait 0.5\nclick btn_playFirst\n' state
  for _ in $(seq 1 80); do
    if ! play "$1" "$script"$'waitfor touch 30\n' >/dev/null 2>&1; then
      # The aim did not come back: a popup waits (the reward selection, or the end of the run).
      state=$(play "$1" "$script"$'wait 30\n' | tail -n 1)
      if grep -Eq "$2" <<<"$state"; then
        printf '%s' "$script"$'wait 30\n'
        return 0
      fi
      if ! grep -Eq "$opened" <<<"$state"; then
        echo "screens: the run stopped where it should not have" >&2
        return 1
      fi
      script+=$'wait 30\nclick btn_ballSelect0\n'
      continue
    fi
    script+=$turn
  done
  echo "screens: gave up growing a script to $2" >&2
  return 1
}

progress firstRun 1 1 0 0 0 0 0
progress veteran 800 1 3 3 3 3 1
progress lasers 800 1 6 4 4 4 1

shoot home firstRun $'wait 4\n' '"btn_playFirst","visible":true'
shoot aiming firstRun $'wait 0.5\nclick btn_playFirst\nwaitfor touch 10\nwait 1.5\npress 540 1000\ndrag 600 1300\n' \
  '"isTutorialFinish":false'
readonly fire=$'wait 0.5\nclick btn_playFirst\nwaitfor touch 10\npress 540 1000\ndrag 560 1350\nrelease 560 1350\n'
shoot volley veteran "$fire"$'wait 1.4\n' '"btn_fastForward","visible":true'
shoot volley_lasers lasers "$fire"$'wait 2.85\n' '"btn_fastForward","visible":true'
shoot settings firstRun $'wait 4\nclick btn_setting\nwait 1\n' '"btn_settingClose","visible":true'

# $(...) drops the script's last newline: put it back.
toReward=$(grow firstRun "$opened")$'\n'
shoot reward firstRun "$toReward" '"btn_ballSelect2Ad","visible":true'
shoot reward_prompt firstRun "$toReward"$'click btn_ballSelect2Ad\nwait 1\n' '"btn_askClose","visible":true'

toGameOver=$(grow firstRun "$over")$'\n'
shoot gameover firstRun "$toGameOver" '"btn_noThanks","visible":true'
toEnding="$toGameOver"$'click btn_noThanks\nwait 1.5\n'
shoot ending firstRun "$toEnding" '"btn_playSecond","visible":true'
shoot ad_interstitial firstRun "$toEnding"$'click btn_getCoin\nwait 1.5\n' '"btn_adClose","visible":true'
shoot ad_rewarded firstRun "$toEnding"$'click btn_getCoinAd\nwait 2\n' '"btn_adClose","visible":true'
