#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and running Florvane needs.
# Idempotent: packages already present are skipped by apt-get. Must run as root (or via sudo).
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config git ccache lld
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql qt6-translations-l10n libqt6svg6
  libsqlite3-dev libssl-dev libpq-dev
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libxlsxwriter-dev libfreexl-dev libminizip-dev libzint-dev libcurl4-openssl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev unicode-data
  postgresql
  iproute2  # benchmarks only: ip and tc for the slow-link and lost-server benchmarks' network namespace
  python3-openpyxl poppler-utils zbar-tools unrtf
  python3-aiosmtpd  # tests only: the local SMTP server of the member e-mail tests
  fonts-wqy-microhei xvfb xauth xdg-utils openbox xdotool x11-apps
  lintian desktop-file-utils appstream  # the package's checks (scripts/package.sh)
  qt6-serialport-dev  # the caller-ID modem
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: installed ${missing[*]}"
