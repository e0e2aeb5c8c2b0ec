#!/usr/bin/env bash
# A long unattended game under AddressSanitizer and UndefinedBehaviorSanitizer: the player bot plays
# many runs on several seeds, with ad fill on and off, while the journey checker watches every frame.
# Prints, per game, the runs, turns, game time, wall time and the resident memory sampled every few
# seconds, then the totals. Exit 0 only when every game kept every rule and no sanitizer spoke.
#
#   tools/soak.sh [RUNS_PER_GAME] [SEED...]      default: 220 runs on seeds 101 102 103 104
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-220}
shift || true
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(101 102 103 104)
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4

build=build-sanitize
if [ ! -x "$build/boxburst" ] || [ "${BOXBURST_SOAK_REBUILD:-1}" = "1" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOXBURST_SANITIZE=ON -DBOXBURST_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$jobs" --target boxburst
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
total_runs=0
total_turns=0
i=0
for seed in "${seeds[@]}"; do
  fill=on
  [ $((i % 2)) -eq 1 ] && fill=off
  i=$((i + 1))
  log="$out/soak-$seed.log"
  mem="$out/mem-$seed.txt"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/boxburst" --headless --autoplay "$runs" --seed "$seed" --ad-fill "$fill" >"$log" 2>&1 &
  pid=$!
  : >"$mem"
  while kill -0 "$pid" 2>/dev/null; do
    awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null >>"$mem" || true
    sleep 5
  done
  code=0
  wait "$pid" || code=$?
  summary=$(grep '^autoplay:' "$log" | tail -1 || true)
  reports=$(grep -c -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log" || true)
  samples=$(tr '\n' ' ' <"$mem")
  echo "seed $seed, ad fill $fill: exit $code; $summary"
  echo "  sanitizer reports: $reports; resident memory (kB, every 5 s): $samples"
  grep -E '^boxburst: ' "$log" || true
  if [ "$code" -ne 0 ] || [ "$reports" -ne 0 ]; then
    status=1
    tail -40 "$log"
  fi
  r=$(sed -n 's/.*, \([0-9]*\) runs, \([0-9]*\) turns,.*/\1/p' <<<"$summary")
  t=$(sed -n 's/.*, \([0-9]*\) runs, \([0-9]*\) turns,.*/\2/p' <<<"$summary")
  total_runs=$((total_runs + ${r:-0}))
  total_turns=$((total_turns + ${t:-0}))
done
echo "total: $total_runs runs, $total_turns turns, $([ $status -eq 0 ] && echo 'no broken rule, no sanitizer report' || echo FAILED)"
exit $status
