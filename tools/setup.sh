#!/usr/bin/env bash
# Installs the Debian packages Boxburst builds and runs with. Does nothing when all are present.
# Runs apt-get as root, or through sudo when started by another user.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  clang
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libsqlite3-dev sqlite3 libcli11-dev nlohmann-json3-dev libpcg-cpp-dev
  libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev
  fonts-dejavu-core
  xvfb xauth xdotool
  desktop-file-utils
  sqlite3
  # The Debian package and its checks (tools/deb/check.sh): the manual page, the dependencies
  # found from the binary, and the three validators.
  help2man dpkg-dev file lintian appstream
)
# The libFuzzer build (docs/headless.md) needs clang and its runtime; asked for only when fuzzing.
if [ "${BOXBURST_FUZZ:-0}" = "1" ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
