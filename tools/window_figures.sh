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
cat > "$work/resume.txt" <<'SCRIPT'
wait 1
click btn_playFirst
waitfor touch 5
press 540 1400
drag 600 1700
drag 640 1800
release 640 1800
wait 1
background
wait 2
foreground
click btn_resume
wait 2
SCRIPT
xvfb() {
    xvfb-run -a -s "-screen 0 1200x2000x24" "$@"
}
echo "play at 540x960 (CPU per frame):"
i=0
while [ "$i" -lt "$runs" ]; do
    xvfb "$bin" --seed 1 --data-dir "$work/data$i" --script "$work/play.txt" --frame-report | grep 'frame report'
    i=$((i + 1))
done
echo "resuming at 540x960 (longest frame on resuming):"
i=0
while [ "$i" -lt "$runs" ]; do
    xvfb "$bin" --seed 1 --data-dir "$work/resume$i" --script "$work/resume.txt" --frame-report |
        grep 'frame report'
    i=$((i + 1))
done
echo "start at 1080x1920 (first frame, a fresh data folder each run):"
i=0
while [ "$i" -lt "$runs" ]; do
    xvfb "$bin" --seed 1 --data-dir "$work/fresh$i" --window-size 1080x1920 --seconds 0.1 --frame-report |
        grep 'frame report'
    i=$((i + 1))
done
echo "start at 1080x1920 (first frame, art cached by a first run that is not counted):"
xvfb "$bin" --seed 1 --data-dir "$work/start" --window-size 1080x1920 --seconds 0.1 >/dev/null 2>&1
i=0
while [ "$i" -lt "$runs" ]; do
    xvfb "$bin" --seed 1 --data-dir "$work/start" --window-size 1080x1920 --seconds 0.1 --frame-report |
        grep 'frame report'
    i=$((i + 1))
done
