#!/usr/bin/env bash
# Without a display the game says so once and runs headless: play.sh on a server still plays.
# Usage: headless_fallback.sh RINGSHOT SCRIPT
set -euo pipefail
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$1" --quiet --start IndoorShooting --level 1 \
        --prefs :memory: --script "$2")
echo "$out"
[ "$(grep -c "no display: running headless" <<<"$out")" -eq 1 ]
