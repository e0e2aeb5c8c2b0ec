#!/bin/sh
# Window figures under Xvfb: CPU per frame in real play at 540x960 (a first volley), the frames on
# resuming after a pause in the middle of a volley (its `longest frame on resuming`), and the time
# from start to the first frame at 1080x1920 with a fresh data folder (nothing painted kept) and
# with the art cached. Prints one frame report per run; take the medians. The times are this
# script's: the test suite checks only the report's counts, which a loaded machine does not move.
#
#   tools/window_figures.sh [BINARY] [RUNS]      (default build-bench/boxburst, 5 runs)
set -eu
bin=${1:-build-bench/boxburst}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A first volley in real play: the ball leaves, bounces about the field and comes back.
cat > "$work/play.txt" <<'SCRIPT'
wait 1
click btn_playFirst
waitfor touch 5
press 540 1400
drag 600 1700
drag 640 1800
release 640 1800
wait 6
SCRIPT
# The same volley, sent to the background mid-flight (the pause screen), then RESUME.
head -n 7 "$work/play.txt" > "$work/resume.txt"
printf 'wait 1\nbackground\nwait 2\nforeground\nclick btn_resume\nwait 2\n' >> "$work/resume.txt"
xvfb() {
    xvfb-run -a -s "-screen 0 1200x2000x24" "$@"
}
# reports each|shared NAME ARGS...: RUNS sessions with ARGS, each printing its frame report, in a
# data folder of its own (each) or all in the same one (shared).
reports() {
    mode=$1 name=$2
    shift 2
    i=0
    while [ "$i" -lt "$runs" ]; do
        dir=$work/$name
        [ "$mode" = shared ] || dir=$dir$i
        xvfb "$bin" --seed 1 --data-dir "$dir" "$@" --frame-report | grep 'frame report'
        i=$((i + 1))
    done
}
echo "play at 540x960 (CPU per frame):"
reports each data --script "$work/play.txt"
echo "resuming at 540x960 (longest frame on resuming):"
reports each resume --script "$work/resume.txt"
echo "start at 1080x1920 (first frame, a fresh data folder each run):"
reports each fresh --window-size 1080x1920 --seconds 0.1
echo "start at 1080x1920 (first frame, art cached by a first run that is not counted):"
xvfb "$bin" --seed 1 --data-dir "$work/start" --window-size 1080x1920 --seconds 0.1 >/dev/null 2>&1
reports shared start --window-size 1080x1920 --seconds 0.1
