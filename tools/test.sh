#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the whole test suite three times, warnings as errors and
# contract checks on:
#   build            GCC, optimised with debug information (and the benchmarks, built not run)
#   build-sanitize   GCC under AddressSanitizer and UndefinedBehaviorSanitizer
#   build-clang      Clang, Release (the compiler of the web toolchain)
# BOXBURST_SKIP_SANITIZERS=1 or BOXBURST_SKIP_CLANG=1 leave a pass out.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

# Under a virtual X server the window tests run too (they compare the window's picture with the
# headless one and check where the window opens); without a display they skip.
display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi

# configure_and_build DIR CMAKE-ARGS...
configure_and_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DBOXBURST_WERROR=ON -DBOXBURST_ASSERTIONS=ON "$@"
  cmake --build "$dir" -j "$jobs"
}

configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
"${display[@]}" ctest --test-dir build --output-on-failure -j "$jobs"

if [ "${BOXBURST_SKIP_SANITIZERS:-0}" != "1" ]; then
  # The sanitizer build runs without a display: X's own libraries are not ours to check. It is
  # optimised (frame pointers kept) so that the long-game test stays well inside its time limit.
  configure_and_build build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOXBURST_SANITIZE=ON -DBOXBURST_BENCH=OFF
  env -u DISPLAY ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
fi

if [ "${BOXBURST_SKIP_CLANG:-0}" != "1" ]; then
  configure_and_build build-clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DBOXBURST_BENCH=OFF
  "${display[@]}" ctest --test-dir build-clang --output-on-failure -j "$jobs"
fi
