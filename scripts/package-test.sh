#!/usr/bin/env bash
# The package as a shop's computer gets it: builds it (scripts/package.sh, with its lintian,
# desktop-file-validate and appstreamcli checks), installs it with apt-get, which fetches the
# dependencies as on a fresh machine, runs the installed program (--version, a demo shop and its
# check, one start under Xvfb on the xcb platform up to the log-in dialog), then removes the
# package and makes sure the demo shop's data stay. Needs root (or sudo) for apt-get.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

bash scripts/package.sh
deb=$(ls florvane_*.deb)
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get install -y -qq --no-install-recommends "./$deb" > /dev/null
trap '$SUDO apt-get remove -y -qq florvane > /dev/null || true' EXIT

shop=$(mktemp -d /tmp/florvane-package.XXXXXX)
/usr/bin/florvane --version
/usr/bin/florvane --home "$shop" --demo > /dev/null
if /usr/bin/florvane --home "$shop" --demo > /dev/null 2>&1; then
  echo "package-test: --demo did not refuse a home folder with a database" >&2
  exit 1
fi
/usr/bin/florvane --home "$shop" --check
# One start on a real X server: the probe ends the program once the log-in dialog has shown.
xvfb-run -a env QT_QPA_PLATFORM=xcb FLORVANE_STARTUP_PROBE=click /usr/bin/florvane --home "$shop"
test -f /usr/share/florvane/help/index.html
# Without --home the installed program's home folder is the user's data folder, even for root.
user_home=$(mktemp -d /tmp/florvane-user.XXXXXX)
status=$(env -u XDG_DATA_HOME -u FLORVANE_HOME HOME="$user_home" /usr/bin/florvane --status 2>&1 || true)
if ! grep -q "$user_home/.local/share/Florvane" <<< "$status"; then
  echo "package-test: the home folder is not the user's data folder: $status" >&2
  exit 1
fi
rm -rf "$user_home"

$SUDO apt-get remove -y -qq florvane > /dev/null
trap - EXIT
test ! -e /usr/bin/florvane
test -f "$shop/Data/db.ehb"  # removing the program leaves the shop's data
rm -rf "$shop"
echo "package-test: passed"
