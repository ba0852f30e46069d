#!/usr/bin/env bash
# CPU use of the desktop game under a virtual display (Xvfb), over 10 s each of: the start
# panel, a level in play with nothing moving, and the same level with an arm swung every
# second (a swing takes 0.6 s). Prints the share of one core for each.
#   scripts/measure-desktop-cpu.sh [build/release/app/rootswing]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/app/rootswing}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs xvfb and xdotool" >&2; exit 1; }
data=$(mktemp -d)
mkdir -p "$data/rootswing"
# Level02 (two roots, nothing animates once PLAY is pressed).
printf '{\n  "level": 3,\n  "level_c": 6\n}\n' >"$data/rootswing/settings.json"
display=:$((90 + RANDOM % 900))
Xvfb "$display" -screen 0 1080x1920x24 >/dev/null 2>&1 &
xvfb=$!
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT
sleep 1
export DISPLAY=$display XDG_DATA_HOME=$data ALSOFT_DRIVERS=null
"$game" >/dev/null 2>&1 &
game_pid=$!
sleep 2
window=$(xdotool search --sync --pid "$game_pid" --name Rootswing | head -1)
ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
hz=$(getconf CLK_TCK)
measure() {  # label, then what to do during the 10 s
  local label=$1; shift
  local t0; t0=$(ticks)
  "$@"
  local t1; t1=$(ticks)
  echo "$label: $(echo "scale=1; 100 * ($t1 - $t0) / $hz / 10" | bc)% of one core"
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
measure "start panel, at rest" sleep 10
click 270 780  # PLAY
sleep 2
measure "level in play, nothing moving" sleep 10
swings() {
  # The pink arm's joint, swung over and back, once a second.
  for _ in $(seq 10); do click 347 540; sleep 1; done
}
measure "an arm swinging every second" swings
