#!/usr/bin/env bash
# The gallery (scripts/screenshots.sh) rendered into OUT_DIR and each picture checked: not blank, and
# what it is for visible: the loading bar, the menu's buttons, the shops' pictures (the model and the cannon cards), the crosshair
# at the centre while aiming, the fire button and health bar, the scope's mask, a shadow darker
# than the lit grass beside it, the sky's gradient and clouds over the field, the stars and confetti
# of a won level, the cannon's stand, the cannon's model under it and the backdrop's hills and trees behind.
# Usage: gallery_screenshots.sh RINGSHOT CHECKER OUT_DIR
set -euo pipefail
ringshot=$1 checker=$2 out=$3
rm -rf "$out"
"$(dirname "$0")/../../scripts/screenshots.sh" "$ringshot" "$out"
c() { "$checker" "$out/$1.png" --min-colours 40 "${@:2}"; }
c loading --text 960 720 600 140 --busy 960 261 800 40
c menu --busy 960 670 440 140
c gun_shop --busy 600 640 700 300
c cannon_shop --busy 960 730 600 300 --busy 318 180 150 110
c range --marks 960 540 90 90 --busy 1440 340 300 300 --busy 320 60 240 40
c sniper_scope --black 320 540 80 300 --black 1700 700 100 200 --busy 960 540 300 300
c tournament --marks 960 540 90 90 --darker 900 450 40 6 1000 450 40 6 --busy 960 830 160 160 --busy 1500 960 400 60
c complete --busy 960 800 300 100 --busy 960 950 800 100 --text 960 620 300 100
c cannon --busy 960 560 900 200 --text 660 1030 200 70 --busy 960 90 260 160 --busy 960 760 1800 120
