#!/usr/bin/env bash
# Installs, builds, creates the workstation's embedded database on the first run, and
# starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
build/src/quilla-closing init
exec build/src/quilla-closing "$@"
