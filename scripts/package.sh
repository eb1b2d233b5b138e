#!/usr/bin/env bash
# Builds the Debian package of the game from the release build and checks it:
#   scripts/package.sh            -> build/release/hideandseek_<version>_<arch>.deb
# Installs the Debian tools it needs when missing (dpkg-dev for the computed dependencies,
# desktop-file-utils and appstream for the checks). Then: the desktop entry and the metainfo
# are validated, the layout is listed, and the package is installed into a scratch root
# (dpkg --root) from which the installed game is started in another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

need=()
for p in dpkg-dev desktop-file-utils appstream file; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "package.sh: installing ${need[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target hideandseek hs_desktop_files
(cd build/release && rm -f hideandseek_*.deb && cpack -G DEB >/dev/null)
deb=$(ls build/release/hideandseek_*.deb)
echo "package.sh: built $deb"

echo "--- control"
dpkg-deb -f "$deb"
echo "--- layout"
dpkg-deb -c "$deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/x"
desktop-file-validate "$work"/x/usr/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$work"/x/usr/share/metainfo/*.metainfo.xml

# A scratch root with an empty package database: the package's files land there, its
# dependencies are the real system's (already installed for the build).
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# Its dependencies are not in the scratch database: dpkg's notes about them are expected.
dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null -i "$deb" \
  >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; exit 1; }
dpkg --root="$root" -L hideandseek | grep -q /usr/games/hideandseek
# The window module, which the binary looks for relative to itself when it opens a window.
dpkg --root="$root" -L hideandseek | grep -q /usr/lib/games/hideandseek/hideandseek-window.so
game="$root/usr/games/hideandseek"
(cd "$work" && "$game" --version)
(cd / && "$game" --headless --matches 1 --seed 3 --data-dir "$work/data" | tail -1)
echo "package.sh: $deb installs and runs"
