#!/usr/bin/env bash
# Kills autoplaying games with SIGKILL at random moments and checks that every one comes back to its
# run: each kill is followed by a launch in the same data folder, which must resume the kept run
# (behind the pause screen) and let the player bot play that run to its end with the journey checker
# watching, exit 0.
#
#   tools/resumetest.sh [KILLS] [EXECUTABLE]        defaults: 200 kills, build/boxburst
#
# A kill that lands while no run is kept (the home screen, before the first turn) is not counted:
# the game is started again in the same folder and killed at another moment. RESUMETEST_SEED sets
# the random moments and the games' seeds (default 1); RESUMETEST_KEEP=FOLDER keeps a copy of each
# data folder that failed, as it was before its relaunch. Prints
#   N kills, N resumed, 0 broken rules
# and exits 1 when a relaunch did not resume or broke a rule.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/killrun.sh
source tools/killrun.sh
killrun_start resumetest 200 "${RESUMETEST_SEED:-1}" "$@"

kept_run() { # dir: is a run kept there?
  [ "$(sqlite3 -batch "$1/prefs.sqlite" "SELECT count(*) FROM texts WHERE key = 'keptRun'" 2>/dev/null)" = 1 ]
}

done_kills=0 resumed=0 broken=0 failed=0
while [ "$done_kills" -lt "$kills" ]; do
  dir=$work/game$done_kills
  mkdir -p "$dir"
  seed=$((RANDOM * 32768 + RANDOM))
  fill=$([ $((RANDOM % 2)) = 0 ] && echo on || echo off)
  # Up to a second and a half of wall time: some hundred seconds of play at autoplay speed.
  moment=$(printf '0.%03d' $((RANDOM % 1000)))
  [ $((RANDOM % 2)) = 0 ] && moment=1${moment#0}
  "$exe" --headless --autoplay 1000 --seed "$seed" --ad-fill "$fill" --data-dir "$dir" >/dev/null 2>&1 &
  pid=$!
  sleep "$moment"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if ! kept_run "$dir"; then
    rm -rf "$dir"
    continue
  fi
  done_kills=$((done_kills + 1))
  # RESUMETEST_KEEP=FOLDER keeps a copy of every folder that fails, as it was before the relaunch.
  [ -n "${RESUMETEST_KEEP:-}" ] && cp -r "$dir" "$dir.before"
  set +e
  err=$("$exe" --headless --autoplay 1 --seed $((seed + 1)) --ad-fill "$fill" --data-dir "$dir" --dump-state \
    2>&1 >"$dir.dump")
  code=$?
  # Why a kept run was set aside, from the game's log.
  err="$err $(grep -o 'could not be resumed ([^)]*)' "$dir.dump" | head -1)"
  set -e
  if [ "$code" = 3 ]; then
    broken=$((broken + 1))
    echo "resumetest: seed $seed (fill $fill, killed after $moment s): $err" >&2
  elif [ "$code" != 0 ]; then
    failed=$((failed + 1))
    echo "resumetest: seed $seed (fill $fill, killed after $moment s) exited $code: $err" >&2
  fi
  ok=1
  if grep -q "came back to the run kept" <<<"$err"; then
    resumed=$((resumed + 1))
  else
    ok=0
    echo "resumetest: seed $seed (fill $fill, killed after $moment s) did not resume: $err" >&2
  fi
  [ "$code" = 0 ] || ok=0
  if [ "$ok" = 0 ] && [ -n "${RESUMETEST_KEEP:-}" ]; then
    mkdir -p "$RESUMETEST_KEEP"
    cp -r "$dir.before" "$RESUMETEST_KEEP/seed$seed-$fill"
  fi
  rm -rf "$dir" "$dir.before" "$dir.dump"
done
echo "$done_kills kills, $resumed resumed, $broken broken rules"
[ "$resumed" = "$done_kills" ] && [ "$broken" = 0 ] && [ "$failed" = 0 ]
