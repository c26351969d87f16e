#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: every test on SQLite, then the
# data-layer, application-core, domain, kit and print suites again on a throwaway PostgreSQL cluster
# started here and stopped afterwards; then builds the Debian package, installs it, runs the
# installed program and removes it again (scripts/package-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen

echo "== tests on SQLite"
ctest --test-dir build --output-on-failure

echo "== data, application-core, domain, kit and print tests on PostgreSQL"
pgdir=$(mktemp -d /tmp/florvane-pg.XXXXXX)
port=$((20000 + RANDOM % 20000))
trap 'bash scripts/pg-cluster.sh stop "$pgdir"; rm -rf "$pgdir"' EXIT
bash scripts/pg-cluster.sh start "$pgdir" "$port"
export FLORVANE_TEST_PG="127.0.0.1:$port:postgres"
./build/tests/data_tests
[ ! -x ./build/tests/app_tests ] || ./build/tests/app_tests
[ ! -x ./build/tests/domain_tests ] || ./build/tests/domain_tests
./build/tests/kit_tests
./build/tests/print_tests
# Eight clients writing on the same member, items and partner units at once, then the check.
./build/tests/pg_clients --clients 8 --seconds 10

echo "== the Debian package: build, lintian, install, run, remove"
bash scripts/package-test.sh
