#!/usr/bin/env bash
# Draws the README's pictures (docs/screenshots/NAME.png) of the moments listed in
# tests/data/screenshots/moments.txt, headless: rootswing-sim renders through EGL's
# surfaceless platform, so no display is needed.
#   --references   also renew the screenshot tests' reference pictures beside that list
#                  (after a deliberate change of the look)
set -euo pipefail
cd "$(dirname "$0")/.."
references=0
case "${1:-}" in
  --references) references=1 ;;
  "") ;;
  *) echo "usage: scripts/make-screenshots.sh [--references]" >&2; exit 2 ;;
esac

scripts/install-deps.sh native
build=${RS_BUILD_DIR:-build/release}  # another build folder, if wanted
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "$(nproc 2>/dev/null || echo 2)" --target rootswing-sim
sim="$PWD/$build/app/rootswing-sim"
moments=tests/data/screenshots
docs="$PWD/docs/screenshots"
mkdir -p "$docs"
# The references are kept for Mesa's software rasteriser; a GPU driver draws edges its own way.
export LIBGL_ALWAYS_SOFTWARE=1

while read -r name frame options; do
  case "$name" in "" | "#"*) continue ;; esac
  # The options are plain words (no spaces or quotes): split them as the simulator's arguments.
  # The game's own log lines go to the (discarded) trace; a failed shot still reports.
  # shellcheck disable=SC2086
  (cd "$moments" && "$sim" $options --frames $((frame + 1)) --shot "$docs/$name.png" --shot-frame "$frame" \
    --trace /dev/null)
  if [ "$references" -eq 1 ]; then cp "$docs/$name.png" "$moments/$name.png"; fi
  echo "docs/screenshots/$name.png"
done <"$moments/moments.txt"
