#!/usr/bin/env bash
# Installs, builds and runs every test, on SQLite and on a PostgreSQL server of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/install-deps.sh
scripts/build.sh

pgdir=$(mktemp -d /tmp/quilla-pg.XXXXXX)
rmdir "$pgdir"
trap '"$root/scripts/pg-test-server.sh" stop "$pgdir"' EXIT
QUILLA_TEST_PG=$(scripts/pg-test-server.sh start "$pgdir")
export QUILLA_TEST_PG QUILLA_TEST_REQUIRE_PG=1
echo "PostgreSQL test server: $QUILLA_TEST_PG"

cd build
ctest --output-on-failure --parallel "${QUILLA_TEST_JOBS:-2}" "$@"
