#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the whole test suite twice natively, warnings as errors
# and contract checks on, then the web build's tests:
#   build            GCC, optimised with line-table debug information (and the benchmarks, built
#                    not run)
#   build-sanitize   Clang (the compiler of the web toolchain) under AddressSanitizer and
#                    UndefinedBehaviorSanitizer, -O1 without debug information (half the build time
#                    of -O2 -g, the same checks); one build gives both Clang's warnings and the
#                    sanitizers, which keeps the command inside 30 minutes on two cores
#   package          the Debian package from build/, checked (tools/deb/check.sh): lintian, the
#                    desktop entry and AppStream validators, the game run from the package's files;
#                    BOXBURST_PACKAGE_INSTALL=1 also installs it with apt, runs it and removes it
#   build-web        tools/web.sh test: node runner and page against native on every headless run
#                    the first pass recorded (build/cases) and tests/web/cases.txt, the suite under
#                    node and the layer probes of the web build, the browser tests (docs/web.md)
# BOXBURST_SKIP_SANITIZERS=1, BOXBURST_SKIP_PACKAGE=1 or BOXBURST_SKIP_WEB=1 leave a pass out. Each
# pass says how long it took (docs/performance.md has the figures of CI's two cores).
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

# timed NAME COMMAND...: runs the command and says how long it took.
timed() {
  local name=$1 start=$SECONDS rc=0
  shift
  "$@" || rc=$?
  echo "test.sh: $name took $((SECONDS - start)) s"
  return "$rc"
}

# configure_and_build DIR CMAKE-ARGS...
configure_and_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DBOXBURST_WERROR=ON -DBOXBURST_ASSERTIONS=ON "$@"
  cmake --build "$dir" -j "$jobs"
}

# The project's format first: a second of work, and a failure names the files.
timed "format" bash tools/format.sh --check

# Line tables (-g1) are the debug information a backtrace needs, at three quarters of the build time.
# The suite's own files are compiled at -O1 without debug information (a failed check names its file
# and line itself): a fifth of their build time, the game's code as it ships.
timed "build" configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
  "-DBOXBURST_TEST_COMPILE_OPTIONS=-O1;-g0"
# The headless runs of the command-line tests are recorded for the web pass to replay in node and in
# the browser (tests/support/CaseRecorder.h), afresh each time, into build/cases where tools/web.sh
# looks. This pass only: the sanitizer pass plays the same runs.
rm -rf build/cases
timed "tests" env BOXBURST_CASE_DIR="$PWD/build/cases" "${display[@]}" ctest --test-dir build --output-on-failure -j "$jobs"

# The package --------------------------------------------------------------------------------------
# From the first pass's build, not a release build of its own: the package's making and its checks
# are what is tested, in seconds (docs/packaging.md).
if [ "${BOXBURST_SKIP_PACKAGE:-0}" != "1" ]; then
  package_args=(build)
  [ "${BOXBURST_PACKAGE_INSTALL:-0}" = "1" ] && package_args+=(--install)
  timed "package" bash tools/deb/check.sh "${package_args[@]}"
fi
# --------------------------------------------------------------------------------------------------

if [ "${BOXBURST_SKIP_SANITIZERS:-0}" != "1" ]; then
  # The sanitizer build runs without a display: X's own libraries are not ours to check. It is
  # optimised (frame pointers kept) so that the long-game test stays well inside its time limit; -O1
  # and no debug information keep its build short (reports name the functions still).
  timed "sanitizer build" configure_and_build build-sanitize -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DBOXBURST_SANITIZE=ON \
    -DBOXBURST_BENCH=OFF
  # detect_stack_use_after_return: a reference kept to a local of a function that has returned is
  # caught only with it (off by default).
  timed "sanitizer tests" env -u DISPLAY ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
fi

if [ "${BOXBURST_SKIP_WEB:-0}" != "1" ]; then
  # Needs build/ from the first pass: its sounds, its icon painter and the native dumps to compare.
  timed "web" bash tools/web.sh test
fi
