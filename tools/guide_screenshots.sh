#!/usr/bin/env bash
# Makes the pictures of the user guide (doc/guide/images/*.png) again from the real program: builds
# the picture taker, makes a demo shop in a temporary home folder with the program just built, and
# photographs its windows on a virtual X display (Xvfb, xcb platform). Run after a screen changed.
#   tools/guide_screenshots.sh [BUILD_DIR]   (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target florvane guide_shots
home=$(mktemp -d /tmp/florvane-guide.XXXXXX)
trap 'rm -rf "$home"' EXIT
"$build/src/app/florvane" --home "$home" --demo > /dev/null
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1366x768x24" "$build/tools/guide_shots" "$home" doc/guide/images
echo "guide pictures written to doc/guide/images"
