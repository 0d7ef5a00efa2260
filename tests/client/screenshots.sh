#!/usr/bin/env bash
# Range level 1 in a window under Xvfb: a screenshot mid-level and one of the complete panel, checked.
# Usage: screenshots.sh RINGSHOT CHECKER SCRIPT_DIR OUT_DIR
set -euo pipefail
ringshot=$1 checker=$2 dir=$3 out=$4
mkdir -p "$out"
rm -f "$out/mid_level.png" "$out/panel.png"  # the other screenshot tests share the folder
export LIBGL_ALWAYS_SOFTWARE=1
play() {
  "$(dirname "$0")/xvfb.sh" "$ringshot" --start IndoorShooting --level 1 --prefs :memory: --quiet \
    --script "$dir/range_to_panel.txt" "$@"
}
play --screenshot "$out/mid_level.png" --frames 60
play --screenshot "$out/panel.png" --frames 3000
"$checker" "$out/mid_level.png" --min-colours 40 --text 960 1040 300 60
# The panel sits right of the medium rectangle's column, its title over it; the HUD behind is dimmed.
"$checker" "$out/panel.png" --min-colours 40 --text 1120 860 300 60 --panel 1120 540 1000 800 --against "$out/mid_level.png"
