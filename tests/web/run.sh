#!/usr/bin/env bash
# The browser test: builds the web version, serves it on 127.0.0.1 and drives it in
# Debian's Chromium (headless, as a phone with touch). Screenshots and measurements go to
# build/web/test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
cd "$repo"
scripts/install-deps.sh web browser
site=$(scripts/build-web.sh)
# The native simulator replays the sessions the page records.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target rootswing-sim --parallel "$(nproc 2>/dev/null || echo 2)" >&2
export RS_SIM=$repo/build/release/app/rootswing-sim
# The trigonometry behind contacts and poses gives the same bits natively and in WebAssembly.
scripts/check-math-bits.sh
out=$repo/build/web/test
mkdir -p "$out"

# playwright-core only, as locked; it drives the system's Chromium and downloads none.
if [ ! -d "$here/node_modules/playwright-core" ] || [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi

log=$(mktemp)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -f "$log"
}
trap cleanup EXIT
/usr/bin/python3 scripts/serve-web.py "$site" --bind 127.0.0.1 --port 0 >"$log" 2>&1 &
server=$!
address=""
for _ in $(seq 100); do
  address=$(sed -n 's/^serving \(http:[^ ]*\)$/\1/p' "$log")
  [ -n "$address" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$address" ]; then
  echo "browser test: the server did not start:" >&2
  cat "$log" >&2
  exit 1
fi
node "$here/browser-test.mjs" "${address}index.html" "$site" "$out"
