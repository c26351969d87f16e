#!/usr/bin/env bash
# Builds the Debian package florvane_<version>_amd64.deb into the repository's root folder, then
# checks the package with lintian (no errors allowed), the desktop entry with desktop-file-validate
# and the AppStream metadata with appstreamcli.
#
# The package is made from the build folder build/ (made by scripts/build.sh when missing):
# only the installed home folder rule (FLORVANE_INSTALLED) differs from the folder's own program,
# so switching it recompiles two files instead of building everything again. The option is
# switched back afterwards, so that build/ keeps running its own program with the portable rule.
#   BUILD_DIR=DIR   another build folder (default build)
#   JOBS=N          parallel compile jobs (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null

trap 'cmake -S . -B "$build" -DFLORVANE_INSTALLED=OFF > /dev/null' EXIT
cmake -S . -B "$build" -DFLORVANE_INSTALLED=ON > /dev/null
cmake --build "$build" --parallel "$jobs" --target florvane package_files
rm -f "$build"/florvane_*.deb florvane_*.deb
(cd "$build" && cpack -G DEB > /dev/null)
cp "$build"/florvane_*.deb .
deb=$(ls florvane_*.deb)

desktop-file-validate packaging/florvane.desktop
appstreamcli validate --no-net "$build/packaging/generated/org.florvane.Florvane.metainfo.xml"
lintian --fail-on error "$deb"
echo "package: $deb"
