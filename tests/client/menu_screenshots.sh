#!/usr/bin/env bash
# The menu's screens in a window under Xvfb, each checked: the main menu's Play button, the range's
# level list with level 1's button, the gun shop's picture, the cannon shop's picture and list.
# Usage: menu_screenshots.sh RINGSHOT CHECKER SCRIPT_DIR OUT_DIR
set -euo pipefail
ringshot=$1 checker=$2 dir=$3 out=$4
mkdir -p "$out"
rm -f "$out"/menu*.png
export LIBGL_ALWAYS_SOFTWARE=1
shot() { "$(dirname "$0")/xvfb.sh" "$ringshot" --start MainMenu --prefs :memory: --quiet "$@"; }
shot --screenshot "$out/menu.png" --frames 10
shot --script "$dir/menu/level_list.txt" --screenshot "$out/menu_level_list.png"
shot --script "$dir/menu/gun_shop.txt" --screenshot "$out/menu_gun_shop.png"
shot --script "$dir/menu/cannon_shop.txt" --screenshot "$out/menu_cannon_shop.png"
"$checker" "$out/menu.png" --min-colours 40 --busy 960 670 440 140 --text 960 670 100 50
"$checker" "$out/menu_level_list.png" --min-colours 40 --busy 398 630 200 180 --text 398 630 60 60 \
  --busy 960 960 500 130
"$checker" "$out/menu_gun_shop.png" --min-colours 40 --busy 600 640 700 300
"$checker" "$out/menu_cannon_shop.png" --min-colours 40 --busy 960 730 600 300 --busy 318 180 150 150
