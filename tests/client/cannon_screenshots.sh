#!/usr/bin/env bash
# Cannon level 3 in a window under Xvfb: the stand before a shot and after two, checked.
# Usage: cannon_screenshots.sh RINGSHOT CHECKER SCRIPT_DIR OUT_DIR
set -euo pipefail
ringshot=$1 checker=$2 dir=$3 out=$4
mkdir -p "$out"
rm -f "$out"/cannon_*.png
export LIBGL_ALWAYS_SOFTWARE=1
play() {
  "$(dirname "$0")/xvfb.sh" "$ringshot" --start CanonShooting --level 3 --prefs :memory: --quiet \
    --script "$dir/cannon_shot.txt" "$@"
}
play --screenshot "$out/cannon_before.png" --frames 30
play --screenshot "$out/cannon_after.png" --frames 75
# The clock and the balls left are text; the stand on the table has moved.
"$checker" "$out/cannon_before.png" --min-colours 20 --text 660 1030 200 70
"$checker" "$out/cannon_after.png" --min-colours 20 --text 1275 1030 120 70 --changed 960 560 900 200 \
  --against "$out/cannon_before.png"
