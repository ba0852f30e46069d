#!/usr/bin/env bash
# The desktop program's command line, without opening a window: --help prints the usage
# and exits 0, an unknown option is an error (2), and no display is one line and exit 3,
# which ./play takes as the sign to run the simulator instead.
#   desktop-cli.sh PATH/TO/rootswing
set -uo pipefail
game=$1
fail=0
expect() {  # name, expected status, pattern of the output, command...
  local name=$1 status=$2 pattern=$3; shift 3
  local out rc
  out=$("$@" 2>&1); rc=$?
  if [ "$rc" -ne "$status" ]; then echo "not ok - $name: exit $rc, not $status: $out"; fail=1; return; fi
  if ! grep -qE "$pattern" <<<"$out"; then echo "not ok - $name: output '$out' lacks /$pattern/"; fail=1; return; fi
  echo "ok - $name"
}
expect "--help prints the usage" 0 '^Usage: rootswing' "$game" --help
expect "an unknown option is an error" 2 "unknown option '--frames'" "$game" --frames 10
expect "no display is one line and exit 3" 3 '^rootswing: no display' env -u DISPLAY -u WAYLAND_DISPLAY "$game"
lines=$(env -u DISPLAY -u WAYLAND_DISPLAY "$game" 2>&1 | wc -l)
[ "$lines" -eq 1 ] || { echo "not ok - no display printed $lines lines"; fail=1; }
exit $fail
