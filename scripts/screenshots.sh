#!/usr/bin/env bash
# Builds the screenshot program and writes every component sheet (or the sheets named
# as arguments) to build/screenshots/, each shown in a real window on a virtual display.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"

bash scripts/install-deps.sh
export CCACHE_BASEDIR="$repo" CCACHE_NOHASHDIR=true CCACHE_MAXSIZE=5G
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "${TK4_BUILD_JOBS:-4}" --target tk4_screenshots

mkdir -p build/screenshots
xvfb-run -a -s "-screen 0 1920x1200x24" build/tests/screenshots/tk4_screenshots --out build/screenshots "$@"
