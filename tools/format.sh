#!/usr/bin/env bash
# Formats every C++ source of the project with its .clang-format, or with --check only says which
# files are not formatted and fails (the test command runs it that way).
#   bash tools/format.sh           format in place
#   bash tools/format.sh --check   change nothing; exit 1 if a file is off
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
  echo "format: clang-format is not installed (tools/setup.sh installs it)" >&2
  exit 1
fi

# Sources only: build trees and the web build's downloads are not ours to format.
mapfile -d '' files < <(find . \( -name 'build*' -o -name node_modules -o -name .git \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

if [ "${1:-}" = "--check" ]; then
  if ! clang-format --dry-run -Werror "${files[@]}"; then
    echo "format: the files above are not formatted; bash tools/format.sh formats them" >&2
    exit 1
  fi
  echo "format: ${#files[@]} files formatted"
else
  clang-format -i "${files[@]}"
fi
