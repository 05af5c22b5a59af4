#!/usr/bin/env bash
# Takes the user guide's pictures of the real windows: a demo database in a scratch
# folder, the program on a virtual screen (Xvfb), a login as the demo administrator, and
# each window opened as the menus open it. Writes docs/screenshots/*.png.
#   scripts/screenshots.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
[ -x build/tools/quilla-screenshots ] || scripts/build.sh
command -v Xvfb >/dev/null || { echo "Xvfb is needed: apt-get install xvfb" >&2; exit 1; }
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
db="sqlite:$work/demo.db"
build/src/quilla-closing init --settings-root "$work/settings" --database "$db" >/dev/null
build/src/quilla-closing demo-data --invoices 3000 --settings-root "$work/settings" --database "$db" >/dev/null
QUILLA_DATA_ROOT="$work/data" DISPLAY=":$display" \
  build/tools/quilla-screenshots --settings-root "$work/settings" --database "$db" --out "$out"
