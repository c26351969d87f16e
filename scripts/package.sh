#!/usr/bin/env bash
# Builds the Debian package florvane_<version>_amd64.deb into the repository's root folder: the
# program as the package installs it (its own build folder build-package/, the installed home
# folder rule on, no tests or benchmarks), packed by CPack with computed dependencies. Then checks
# the package with lintian (no errors allowed), the desktop entry with desktop-file-validate and the
# AppStream metadata with appstreamcli.
#   JOBS=N   parallel compile jobs (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}

cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFLORVANE_INSTALLED=ON -DFLORVANE_TESTS=OFF -DFLORVANE_BENCH=OFF > /dev/null
cmake --build build-package --parallel "$jobs"
rm -f build-package/florvane_*.deb florvane_*.deb
(cd build-package && cpack -G DEB > /dev/null)
cp build-package/florvane_*.deb .
deb=$(ls florvane_*.deb)

desktop-file-validate packaging/florvane.desktop
appstreamcli validate --no-net build-package/packaging/generated/org.florvane.Florvane.metainfo.xml
lintian --fail-on error "$deb"
echo "package: $deb"
