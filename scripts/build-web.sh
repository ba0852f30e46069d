#!/usr/bin/env bash
# Builds the web version: build/web/site holds index.html, game.js, game.wasm and
# game.data, which is everything a web server needs to serve. Prints that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh native web >&2
# Debian's emcc finds its own node modules (acorn) only there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=$(nproc 2>/dev/null || echo 2)
# A release build at -O2 with no debug info: quick to build, small to download.
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS_RELEASE="-O2" >/dev/null
cmake --build build/web --parallel "$jobs" --target game >&2
echo "$PWD/build/web/site"
