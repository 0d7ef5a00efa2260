#!/usr/bin/env bash
# The test screen in a window under Xvfb, checked: the level list shows its first five buttons and
# nothing past its viewport, the gun and cannon pictures and the coin are drawn, the slider too.
# Usage: ui_screenshot.sh UI_SHOTS CHECKER OUT_DIR
set -euo pipefail
shots=$1 checker=$2 out=$3
mkdir -p "$out"
rm -f "$out/ui.png"
export LIBGL_ALWAYS_SOFTWARE=1
"$(dirname "$0")/xvfb.sh" "$shots" "$out/ui.png"
"$checker" "$out/ui.png" --min-colours 60 --text 480 870 60 60 \
  --busy 460 420 700 260 --busy 1460 420 420 260 --busy 110 1020 70 70 --busy 960 120 600 50 \
  --flat 1720 870 200 180 --flat 200 870 200 180
