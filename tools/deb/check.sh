#!/usr/bin/env bash
# Makes the Debian package in a configured build folder and checks it as a packager would
# (docs/packaging.md):
#   bash tools/deb/check.sh [BUILD-DIR] [--install]
# - lintian: no errors and no warnings (the package's own overrides say why a tag is kept);
# - the package's desktop entry and AppStream metadata pass desktop-file-validate and
#   appstreamcli validate --no-net; the metadata's newest release and the changelog's top entry
#   are the package's version; every option of --help has its entry in the manual page;
# - the game from the package's files (unpacked into a scratch folder), started from another
#   folder, finds and plays its sounds;
# - with --install (as root, or through sudo): apt installs the package, the installed game plays
#   its sounds from another folder, apt removes it, and nothing of it is left but the player's
#   data folder. A boxburst package that is already installed is left alone (the step says so).
# Without the packaging tools it says so in one line and succeeds.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build
install=0
for arg in "$@"; do
  case $arg in
    --install) install=1 ;;
    *) build=$arg ;;
  esac
done

missing=()
for tool in dpkg-deb dpkg-shlibdeps file lintian appstreamcli desktop-file-validate help2man gzip; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "package: skipped, ${missing[*]} missing (bash tools/setup.sh installs them)"
  exit 0
fi

fail() {
  echo "package: $*" >&2
  exit 1
}

# A configure before the tools were there left the manual page out: configure again to find them.
cmake "$build" >/dev/null
rm -f "$build"/boxburst_*.deb
cmake --build "$build" --target package >"$build/package.log" 2>&1 ||
  { cat "$build/package.log"; fail "cpack could not make the package (cmake --build $build --target package)"; }
debs=("$build"/boxburst_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one boxburst_*.deb in $build, found: ${debs[*]}"
deb=$(realpath "${debs[0]}")
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "boxburst_${version}_${arch}.deb" ] || fail "$(basename "$deb") is not named boxburst_${version}_${arch}.deb"
echo "package: $deb"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# lintian exits non-zero on an error or a warning and when it could not check. As root it says
# that it should not run as root: that line is not about the package.
lintian_rc=0
lintian --fail-on error,warning --display-info --pedantic "$deb" >"$scratch/lintian" 2>&1 || lintian_rc=$?
grep -v "running with root privileges" "$scratch/lintian" || true
[ "$lintian_rc" -eq 0 ] || fail "lintian reports errors or warnings, or could not check (exit $lintian_rc; above)"
echo "package: lintian: no errors, no warnings, $(grep -c '^[IP]: ' "$scratch/lintian" || true) notes (docs/packaging.md)"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
desktop=$root/usr/share/applications/boxburst.desktop
metainfo=$root/usr/share/metainfo/com.example.boxburst.metainfo.xml
for file in usr/games/boxburst usr/share/games/boxburst/Sounds/SFX/btn.wav usr/share/man/man6/boxburst.6.gz \
  usr/share/doc/boxburst/copyright usr/share/doc/boxburst/changelog.gz usr/share/icons/hicolor/256x256/apps/boxburst.png; do
  [ -f "$root/$file" ] || fail "the package has no /$file"
done
out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: ${out:-failed}"
# The metadata alone, then with what it names in the package (its desktop entry and icons).
for validate in "validate --no-net --pedantic $metainfo" "validate-tree --no-net --pedantic $root"; do
  # shellcheck disable=SC2086
  appstreamcli $validate >"$scratch/appstream" 2>&1 || {
    cat "$scratch/appstream"
    fail "appstreamcli ${validate%% *} --no-net fails"
  }
done
echo "package: desktop-file-validate, appstreamcli validate and validate-tree --no-net --pedantic: $(tail -n 1 "$scratch/appstream" | tr -d '\n')"

newest_release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d '"' -f 2)
changelog_version=$(zcat "$root/usr/share/doc/boxburst/changelog.gz" | head -n 1 | sed -n 's/^boxburst (\([^)]*\)).*/\1/p')
[ "$newest_release" = "$version" ] || fail "the AppStream metadata's newest release is $newest_release, the package is $version (tools/desktop/boxburst.metainfo.xml.in)"
[ "$changelog_version" = "$version" ] || fail "the changelog's top entry is $changelog_version, the package is $version (tools/deb/changelog)"
# Every option of --help is an entry of its own in the manual page (a name that runs into its
# description in --help would become part of the previous option's text).
zcat "$root/usr/share/man/man6/boxburst.6.gz" | grep -A1 '^\.TP' | sed -e 's/\\f[BIR]//g; s/\\[/,]//g; s/\\-/-/g' >"$scratch/entries"
for option in $("$root/usr/games/boxburst" --help | grep -oE '^  (-[a-z],)?--[a-z-]+' | sed 's/.*--//'); do
  grep -qE -- "(^|,)--$option( |$)" "$scratch/entries" || fail "the manual page has no entry for --$option"
done

# plays GAME DIR: GAME started in DIR with HOME=DIR/home (its default data folder there) plays the
# first touch of a run; its state must show the click's sound played from its own files.
plays() {
  local game=$1 dir=$2 state sounds
  mkdir -p "$dir/home"
  state=$(cd "$dir" && printf 'wait 0.5\nclick btn_playFirst\nwaitfor touch 10\n' |
    env -u XDG_DATA_HOME HOME="$dir/home" "$game" --headless --seed 7 --script - --dump-state) ||
    fail "$game --headless failed in $dir"
  sounds=$(grep -o '"sounds":\[[^]]*\]' <<<"$state") || fail "$game: no sounds in its state: $state"
  grep -q '"btn"' <<<"$sounds" || fail "$game did not play its sounds ($sounds)"
  if grep -q "can not find" <<<"$state"; then fail "$game is missing sounds: $state"; fi
  [ -d "$dir/home/.local/share/boxburst" ] || fail "$game kept no data folder in $dir/home/.local/share"
  echo "package: $game from $dir: $sounds"
}
plays "$root/usr/games/boxburst" "$scratch/elsewhere"

[ "$install" = 1 ] || exit 0

# Two checks on one machine take turns: one's removal must not pull the package from under the other.
exec 9>"${TMPDIR:-/tmp}/boxburst-package-install-$(id -u).lock"
flock -w 600 9 || fail "another package check held the install lock for 10 minutes"
if dpkg-query -W -f='${Status}' boxburst 2>/dev/null | grep -q "install ok installed"; then
  echo "package: install skipped: a boxburst package is already installed here, and it is not ours to remove"
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "package: install skipped: it needs root or sudo"
  exit 0
fi
# What of the package's names is on the system before it comes, to compare with what is after it.
ours() { find /usr /etc /var/lib/dpkg/info -name '*boxburst*' 2>/dev/null | sort; }
ours >"$scratch/before"
installed=0
remove() {
  if [ "$installed" = 1 ]; then "${as_root[@]}" apt-get remove -y -q boxburst >/dev/null 2>&1 || true; fi
  rm -rf "$scratch"
}
trap remove EXIT

# apt reads the file as its own unprivileged user where it can, else as root with a notice.
chmod 755 "$scratch"
cp "$deb" "$scratch/"
installed=1
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=300 "$scratch/$(basename "$deb")" >"$scratch/apt-install" 2>&1 ||
  { cat "$scratch/apt-install"; fail "apt-get install failed"; }
dpkg -L boxburst >"$scratch/files"
while read -r path; do
  [ -e "$path" ] || fail "dpkg -L lists $path, which is not there"
done <"$scratch/files"
echo "package: installed $(wc -l <"$scratch/files") paths"
plays /usr/games/boxburst "$scratch/player"

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q -o DPkg::Lock::Timeout=300 boxburst >"$scratch/apt-remove" 2>&1 ||
  { cat "$scratch/apt-remove"; fail "apt-get remove failed"; }
installed=0
# Every file the package had is gone, its folders and dpkg's record of it too; a folder it shared
# with other packages (/usr/share/man/man6, the icon theme's) stays, as it must.
while read -r path; do
  if [ -e "$path" ] && [ ! -d "$path" ]; then fail "$path is left after apt-get remove"; fi
done <"$scratch/files"
ours >"$scratch/after"
diff "$scratch/before" "$scratch/after" >&2 || fail "apt-get remove left the paths above"
[ -d "$scratch/player/home/.local/share/boxburst" ] || fail "the player's data folder went with the package"
echo "package: removed: nothing left but the player's data folder ($(ls "$scratch/player/home/.local/share/boxburst" | tr '\n' ' '))"
