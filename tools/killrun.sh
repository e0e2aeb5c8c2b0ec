# shellcheck shell=bash
# The start shared by the tests that kill the game at random moments (tools/killtest.sh and
# tools/resumetest.sh), sourced from the repository's root once `set -euo pipefail` is on:
#
#   killrun_start NAME DEFAULT_KILLS SEED "$@"
#
# sets `kills` and `exe` from the caller's arguments (defaults DEFAULT_KILLS and build/boxburst),
# seeds bash's RANDOM with SEED, stops with exit 2 and a line naming NAME when the sqlite3 command
# or the executable is missing, and makes the scratch folder `work`, removed on exit.

# shellcheck disable=SC2034 # kills, exe and work are the caller's
killrun_start() { # name default_kills seed [KILLS] [EXECUTABLE]
  local name=$1
  kills=${4:-$2}
  exe=${5:-build/boxburst}
  RANDOM=$3
  command -v sqlite3 >/dev/null || { echo "$name: needs the sqlite3 command (tools/setup.sh)" >&2; exit 2; }
  [ -x "$exe" ] || { echo "$name: no executable at $exe (build first)" >&2; exit 2; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}
