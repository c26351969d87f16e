#!/usr/bin/env bash
# Installs what is missing, builds, and starts Florvane on the embedded SQLite database of the
# home folder (./home unless FLORVANE_HOME names another), creating it when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec ./build/src/app/florvane --home "${FLORVANE_HOME:-$PWD/home}" "$@"
