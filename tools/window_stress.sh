#!/bin/sh
# Window stress on a virtual display of its own (Xvfb, no window manager), with the frame report of
# each session:
#
#   tools/window_stress.sh BINARY fullscreen [SECONDS]   F11 20 times a second for SECONDS (15),
#                                                        then SIGTERM: how long the game takes to go
#   tools/window_stress.sh BINARY resize [SECONDS]       the window resized 20 times a second to a
#                                                        new size for SECONDS (10), as a drag of its
#                                                        edge does
#   tools/window_stress.sh BINARY locked                 a scripted session (purchases, a volley and
#                                                        its coins) while another program holds a
#                                                        write lock on the store, then one while it
#                                                        holds the store exclusively from the start
#
# Needs xvfb-run, xdotool and sqlite3 (tools/setup.sh). The times printed (the frame report's
# longest frame, the exit after SIGTERM) are this script's figures, in docs/performance.md with
# their targets. The test suite runs every mode (WindowStress.*) and checks the report's counts of
# what held a frame, which a loaded machine does not move, never its times.
set -eu
bin=$1
mode=$2
if [ -z "${BOXBURST_STRESS_INNER:-}" ]; then
    BOXBURST_STRESS_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A first launch paints the art of its first size behind the first frames and keeps it in the data
# folder; a new size asked for before that is done waits for it, on purpose. The stress starts once
# the file is there (10 s at most), so that every new size is one asked for while the frames go on.
first_art_kept() {
    i=0
    while [ "$i" -lt 100 ] && ! ls "$work/data/art-cache/"*.cache >/dev/null 2>&1; do
        sleep 0.1
        i=$((i + 1))
    done
}

fullscreen() {
    seconds=${1:-15}
    "$bin" --data-dir "$work/data" --frame-report >"$work/out" 2>&1 &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --name '^Boxburst$' | head -n 1)
    xdotool windowfocus "$wid"
    first_art_kept
    sleep 0.5
    presses=$((seconds * 20))
    started=$(date +%s%N)
    xdotool key --delay 50 --repeat "$presses" F11
    pressed=$(date +%s%N)
    kill -TERM "$pid"
    code=0
    wait "$pid" || code=$?
    ended=$(date +%s%N)
    echo "fullscreen: $presses presses of F11 in $(((pressed - started) / 1000000)) ms;" \
        "exit code $code $(((ended - pressed) / 1000000)) ms after SIGTERM"
    grep 'frame report' "$work/out"
}

resize() {
    seconds=${1:-10}
    "$bin" --data-dir "$work/data" --frame-report >"$work/out" 2>&1 &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --name '^Boxburst$' | head -n 1)
    first_art_kept
    sleep 0.5
    # One xdotool for every size, so the sizes come at the pace asked for.
    sizes=$((seconds * 20))
    width=300
    chain=""
    i=0
    while [ "$i" -lt "$sizes" ]; do
        # Widths from 250 to 849 points, each step a size not seen for a while.
        width=$(((width + 37) % 600 + 250))
        chain="$chain windowsize $wid $width $((width * 16 / 9)) sleep 0.05"
        i=$((i + 1))
    done
    started=$(date +%s%N)
    # shellcheck disable=SC2086
    xdotool $chain
    ended=$(date +%s%N)
    kill -TERM "$pid"
    code=0
    wait "$pid" || code=$?
    echo "resize: $sizes sizes in $(((ended - started) / 1000000)) ms; exit code $code"
    grep 'frame report' "$work/out"
}

# A store with coins to spend and the tutorial done, so the script buys and plays at once.
seed_store() {
    rm -rf "$work/data"
    mkdir "$work/data"
    sqlite3 "$work/data/prefs.sqlite" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,
        value INTEGER NOT NULL); INSERT INTO prefs VALUES ('i_coin', 100000), ('isTutorialFinish', 1);"
}

# Another program holds the store with `$1` (BEGIN IMMEDIATE: a write lock; BEGIN EXCLUSIVE: no
# reading either) for the whole session.
locked_session() {
    mkfifo "$work/hold"
    sqlite3 "$work/data/prefs.sqlite" <"$work/hold" >/dev/null &
    holder=$!
    exec 3>"$work/hold"
    echo "$1;" >&3
    sleep 0.3
    code=0
    "$bin" --seed 1 --data-dir "$work/data" --script "$work/play.txt" --frame-report --dump-state \
        >"$work/out" 2>&1 || code=$?
    exec 3>&-
    wait "$holder" || true
    rm -f "$work/hold"
    echo "locked ($1): exit code $code; $(grep -c 'Saved progress' "$work/out") lines about saved progress"
    grep 'frame report' "$work/out"
}

locked() {
    cat >"$work/play.txt" <<'SCRIPT'
wait 1
click btn_upgrade0
click btn_upgrade1
click btn_upgrade0
click btn_playFirst
waitfor touch 5
press 540 1400
drag 600 1700
drag 640 1800
release 640 1800
wait 8
SCRIPT
    seed_store
    locked_session "BEGIN IMMEDIATE"
    seed_store
    locked_session "BEGIN EXCLUSIVE"
}

case "$mode" in
fullscreen) fullscreen "${3:-15}" ;;
resize) resize "${3:-10}" ;;
locked) locked ;;
*)
    echo "window_stress.sh: mode fullscreen, resize or locked" >&2
    exit 2
    ;;
esac
