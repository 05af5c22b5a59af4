#!/usr/bin/env bash
# Configures and builds into build/ (two parallel jobs fit the machines we build on).
set -euo pipefail
cd "$(dirname "$0")/.."
# A compiler cache makes a rebuild of unchanged files (a fresh clone, a branch switch)
# nearly free; paths relative to the checkout let clones share it.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build --parallel "${QUILLA_BUILD_JOBS:-2}"
