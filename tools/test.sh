#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the whole test suite: once in a normal build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

# Under a virtual X server the window test runs too (it compares the window's picture with the
# headless one); without a display it skips.
display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOXBURST_ASSERTIONS=ON
cmake --build build -j "$jobs"
"${display[@]}" ctest --test-dir build --output-on-failure -j "$jobs"

if [ "${BOXBURST_SKIP_SANITIZERS:-0}" != "1" ]; then
  # The sanitizer build runs without a display: X's own libraries are not ours to check. It is
  # optimised (frame pointers kept) so that the long-game test stays well inside its time limit.
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOXBURST_SANITIZE=ON -DBOXBURST_BENCH=OFF \
    -DBOXBURST_ASSERTIONS=ON
  cmake --build build-sanitize -j "$jobs"
  env -u DISPLAY ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
fi
