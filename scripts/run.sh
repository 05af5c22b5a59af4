#!/usr/bin/env bash
# Installs, builds, creates the workstation's embedded database on the first run, and
# starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
build/src/quilla-closing init
# A new database gets a living demo business; one with documents is left alone.
build/src/quilla-closing demo-data --if-empty
exec build/src/quilla-closing "$@"
