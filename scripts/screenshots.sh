#!/usr/bin/env bash
# The gallery: every screen a player meets, rendered in a window under a private Xvfb with
# software GL at 1920x1080. Writes loading, menu, gun_shop, cannon_shop, range, sniper_scope,
# tournament, complete and cannon (a stand coming apart after a ball) .png into OUT
# (docs/screenshots by default). The world is drawn at full size: a picture is not a frame on time.
# Usage: scripts/screenshots.sh [RINGSHOT [OUT]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ringshot=${1:-$root/build/release/ringshot}
out=${2:-$root/docs/screenshots}
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1 XVFB_SCREEN=1920x1080x24
tests=$root/tests/client
shot() {
  local name=$1
  shift
  "$tests/xvfb.sh" "$ringshot" --prefs :memory: --quiet --width 1920 --height 1080 --render-scale 1 --screenshot "$out/$name.png" "$@"
}
shot loading --start Loading --frames 75
shot menu --start MainMenu --frames 10
shot gun_shop --start MainMenu --script "$tests/menu/gun_shop.txt"
shot cannon_shop --start MainMenu --script "$tests/menu/cannon_shop.txt"
shot range --start IndoorShooting --level 1 --script "$tests/gallery/range_aim.txt"
shot sniper_scope --start IndoorShooting --level 1 --script "$tests/gallery/sniper_scope.txt"
shot tournament --start OutdoorShooting --level 1 --script "$tests/gallery/tournament.txt"
shot complete --start IndoorShooting --level 1 --script "$tests/gallery/complete.txt"
shot cannon --start CanonShooting --level 3 --script "$tests/cannon_shot.txt" --frames 105
