#!/usr/bin/env bash
# Builds scripts/mathf-sweep.cpp natively (g++) and for WebAssembly (em++, run under node) and
# compares the bits: our own functions must agree everywhere; the C libraries' lines are
# printed for comparison only. Exits 1 when one of ours differs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
flags=(-O2 -std=c++20 -I"$repo" "$here/mathf-sweep.cpp" "$repo/platform/core/Mathf.cpp")
g++ "${flags[@]}" -o "$out/native"
em++ "${flags[@]}" -o "$out/sweep.js"
"$out/native" >"$out/native.txt"
node --no-experimental-fetch "$out/sweep.js" >"$out/wasm.txt"
status=0
while read -r name source count native && read -r _ _ _ wasm <&3; do
  if [ "$native" = "$wasm" ]; then verdict=same; else verdict=DIFFERENT; fi
  printf '%-7s %-4s %d inputs: %s\n' "$name" "$source" "$count" "$verdict"
  if [ "$source" = ours ] && [ "$verdict" != same ]; then status=1; fi
done <"$out/native.txt" 3<"$out/wasm.txt"
exit $status
