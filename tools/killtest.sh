#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it buys upgrades and takes ending rewards, and
# checks after every kill that the saved progress still opens, that no committed value went back
# and that no purchase is half done (coins taken without the ball, or the ball without the coins).
#
#   tools/killtest.sh [KILLS] [EXECUTABLE]        defaults: 250 kills, build/boxburst
#
# Two data folders, driven in turns by the real executable, headless:
# - purchases: a save seeded with 2,000,000,000 coins; the script buys 100 upgrades of all four kinds
#   at home, one per frame. Every committed purchase must show in both halves: the coins left must be
#   exactly the seed minus the prices of every ball owned beyond the first normal one.
# - rewards: a fresh save; the script plays a run to its game over (straight shots, seed 3), declines
#   the revive and takes the plain ending reward. Each reward adds the same score, so the coins must
#   move only from one whole reward to the next, and the best score must be saved by then.
# KILLTEST_SEED sets the random kill moments (default 1). Exit code 1 when any check failed.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/killrun.sh
source tools/killrun.sh
killrun_start killtest 250 "${KILLTEST_SEED:-1}" "$@"

seed_coins=2000000000

# --- scripts -------------------------------------------------------------------------------------
purchase_script=$work/purchases.txt
{
  echo "wait 0.3"
  for i in $(seq 0 99); do echo "click btn_upgrade$((i % 4))"; done
} >"$purchase_script"

reward_script=$work/reward.txt
{
  echo "wait 0.3"
  echo "click btn_playFirst"
  for _ in 1 2 3 4 5 6 7; do
    printf 'waitfor touch 10\npress 540 1000\ndrag 540 1150\ndrag 540 1300\nrelease 540 1300\n'
  done
  printf 'wait 6\nclick btn_noThanks\nwait 1\nclick btn_getCoin\nwait 1\n'
} >"$reward_script"

# --- helpers -------------------------------------------------------------------------------------
run_game() { # dir script
  "$exe" --headless --seed 3 --data-dir "$1" --script "$2" >/dev/null 2>&1
}

# Prints "key=value" for every row, as committed on disk.
read_store() { # dir
  sqlite3 -batch "$1/prefs.sqlite" "SELECT key || '=' || value FROM prefs" 2>/dev/null
}

declare -A v
load_values() { # dir
  v=([i_coin]=1 [i_normalBallCount]=1 [i_bombBallCount]=0 [i_lazerHorizonBallCount]=0
     [i_lazerVerticalBallCount]=0 [i_bestScore]=0)
  local line
  while IFS= read -r line; do
    [ -n "$line" ] && v[${line%%=*}]=${line#*=}
  done < <(read_store "$1")
}

# Sum of a linear price a*n + b over owned counts from..to-1.
price_sum() { # a b from to
  local a=$1 b=$2 f=$3 t=$4
  echo $(( a * (t * (t - 1) - f * (f - 1)) / 2 + b * (t - f) ))
}

expected_purchase_coins() {
  local spent=$(( $(price_sum 50 0 1 "${v[i_normalBallCount]}") + $(price_sum 200 200 0 "${v[i_bombBallCount]}") +
                  $(price_sum 300 300 0 "${v[i_lazerHorizonBallCount]}") +
                  $(price_sum 300 300 0 "${v[i_lazerVerticalBallCount]}") ))
  echo $(( seed_coins - spent ))
}

failures=0
fail() { echo "killtest: run $iteration ($1): $2" >&2; failures=$((failures + 1)); }

# The store opens as the game opens it (which also rolls back a transaction the kill cut short),
# with no line about damage, a lock or a bad value, and SQLite finds it intact.
check_opens() { # dir what
  local out
  if ! out=$("$exe" --headless --seed 3 --data-dir "$1" --seconds 0.5 --dump-state 2>&1); then
    fail "$2" "the game did not start on the saved progress"; return
  fi
  if grep -q 'Saved progress' <<<"$out"; then fail "$2" "the store reported a problem at opening"; fi
  if compgen -G "$1/prefs.sqlite.damaged*" >/dev/null; then fail "$2" "the store was set aside"; fi
  if [ "$(sqlite3 -batch "$1/prefs.sqlite" 'PRAGMA integrity_check' 2>&1)" != ok ]; then
    fail "$2" "integrity check failed"
  fi
}

elapsed_ms() { # command...
  local t0 t1
  t0=$(date +%s%N); "$@" || true; t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000000 ))
}

# Starts the game, kills it after `ms` milliseconds; says whether the kill came before it ended.
kill_after() { # dir script ms
  "$exe" --headless --seed 3 --data-dir "$1" --script "$2" >/dev/null 2>&1 &
  local pid=$!
  sleep "$(printf '%d.%03d' $(($3 / 1000)) $(($3 % 1000)))"
  kill -9 "$pid" 2>/dev/null || true
  local status=0
  wait "$pid" 2>/dev/null || status=$?
  [ "$status" -eq 137 ]
}

# --- set-up --------------------------------------------------------------------------------------
pdir=$work/purchases
rdir=$work/rewards
mkdir -p "$pdir" "$rdir" "$work/reference"
seed_store() { # dir coins
  sqlite3 -batch "$1/prefs.sqlite" \
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);
     INSERT INTO prefs VALUES ('i_coin', $2);"
}
seed_store "$pdir" "$seed_coins"

# One whole reward run, unkilled, from a fresh save: what a reward adds.
run_game "$work/reference" "$reward_script"
load_values "$work/reference"
reward=$(( v[i_coin] - 1 ))
reward_best=${v[i_bestScore]}
[ "$reward" -gt 0 ] || { echo "killtest: the reward run paid nothing; the script no longer reaches the ending" >&2; exit 2; }

# How long whole runs take here (the median of three, each from the save it plays on): kills are
# spread over that span. A purchase commits with a sync to disk, so the disk sets the pace.
median_ms() { # script seed-coins
  local times=()
  for _ in 1 2 3; do
    rm -rf "$work/timing"
    mkdir -p "$work/timing"
    [ "$2" -gt 0 ] && seed_store "$work/timing" "$2"
    times+=("$(elapsed_ms run_game "$work/timing" "$1")")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 2p
}
purchase_ms=$(median_ms "$purchase_script" "$seed_coins")
reward_ms=$(median_ms "$reward_script" 0)
first_reward_ms=$reward_ms

# --- the kills -----------------------------------------------------------------------------------
done_kills=0
finished_runs=0
torn=0
went_back=0
purchases_committed=0
purchase_kills_with_commits=0
rewards_committed=0
prev_counts=(1 0 0 0)
ledger_offset=0
prev_coins=1
prev_best=0

iteration=0
last_killed=0
# A run that ends before its kill still gets every check, but only kills count towards the total.
killed_or_not() {
  if "$@"; then
    done_kills=$((done_kills + 1)); last_killed=1
  else
    finished_runs=$((finished_runs + 1)); last_killed=0
  fi
}
while [ "$done_kills" -lt "$kills" ]; do
  iteration=$((iteration + 1))
  if (( iteration % 2 == 1 )); then
    ms=$(( RANDOM % (purchase_ms + 1) ))
    killed_or_not kill_after "$pdir" "$purchase_script" "$ms"
    check_opens "$pdir" purchases
    load_values "$pdir"
    counts=("${v[i_normalBallCount]}" "${v[i_bombBallCount]}" "${v[i_lazerHorizonBallCount]}"
            "${v[i_lazerVerticalBallCount]}")
    bought=0
    for k in 0 1 2 3; do
      if [ "${counts[$k]}" -lt "${prev_counts[$k]}" ]; then
        went_back=$((went_back + 1)); fail purchases "ball count $k went back"
      fi
      bought=$(( bought + counts[k] - prev_counts[k] ))
    done
    expected=$(( $(expected_purchase_coins) + ledger_offset ))
    if [ "${v[i_coin]}" -ne "$expected" ]; then
      torn=$((torn + 1)); fail purchases "coins ${v[i_coin]} with these balls should be $expected"
      # Counted once: later checks go on from what the store holds now.
      ledger_offset=$(( ledger_offset + v[i_coin] - expected ))
    fi
    if [ "$last_killed" -eq 1 ]; then
      purchases_committed=$(( purchases_committed + bought ))
      [ "$bought" -gt 0 ] && purchase_kills_with_commits=$((purchase_kills_with_commits + 1))
    fi
    prev_counts=("${counts[@]}")
    # Buy until the seed runs low, then start the folder again.
    if [ "${v[i_coin]}" -lt 100000000 ]; then
      sqlite3 -batch "$pdir/prefs.sqlite" "DELETE FROM prefs; INSERT INTO prefs VALUES ('i_coin', $seed_coins);"
      prev_counts=(1 0 0 0)
      ledger_offset=0
    fi
  else
    # The reward is the run's last act: kills fall in its last quarter, around the ending.
    ms=$(( reward_ms * 3 / 4 + RANDOM % (reward_ms / 4 + 1) ))
    killed_or_not kill_after "$rdir" "$reward_script" "$ms"
    # The reward comes in the run's last few milliseconds, so the span follows the machine's pace:
    # a run that ended before its kill brings it down by a tenth, a kill before the reward takes it
    # up by a twentieth, and the kills settle around the reward.
    if [ "$last_killed" -eq 0 ]; then
      reward_ms=$(( ms * 9 / 10 ))
    else
      reward_ms=$(( reward_ms * 21 / 20 + 1 ))
    fi
    check_opens "$rdir" rewards
    # A run killed before its reward is kept in the folder and the next launch would come back to
    # it (tools/resumetest.sh tries that); this script plays every run from the home screen.
    sqlite3 -batch "$rdir/prefs.sqlite" "DELETE FROM texts WHERE key = 'keptRun'" 2>/dev/null || true
    load_values "$rdir"
    coins=${v[i_coin]}
    best=${v[i_bestScore]}
    if [ "$coins" -lt "$prev_coins" ] || [ "$best" -lt "$prev_best" ]; then
      went_back=$((went_back + 1)); fail rewards "coins $prev_coins -> $coins, best $prev_best -> $best"
    elif [ "$coins" -eq $(( prev_coins + reward )) ]; then
      [ "$last_killed" -eq 1 ] && rewards_committed=$((rewards_committed + 1))
      [ "$best" -eq "$reward_best" ] || { torn=$((torn + 1)); fail rewards "reward paid before the best score"; }
    elif [ "$coins" -ne "$prev_coins" ]; then
      torn=$((torn + 1)); fail rewards "coins $prev_coins -> $coins is not one whole reward of $reward"
    fi
    prev_coins=$coins
    prev_best=$best
  fi
done

echo "killtest: $done_kills kills with SIGKILL in $iteration runs ($finished_runs runs ended before their kill came)"
echo "killtest: whole runs here took ${purchase_ms} ms (purchases) and ${first_reward_ms} ms (rewards; ${reward_ms} ms at the end); kills fall uniformly within a purchase run and within the last quarter of a reward run"
echo "killtest: before their kill, $purchase_kills_with_commits killed purchase runs had committed $purchases_committed purchases, and $rewards_committed killed reward runs their reward of $reward coins"
echo "killtest: torn purchases or rewards: $torn; committed values that went back: $went_back; failed checks: $failures"
[ "$failures" -eq 0 ]
