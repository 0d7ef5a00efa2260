#!/usr/bin/env bash
# Regenerates data/sounds/: installs espeak-ng for the spoken call-outs if it can, then synthesises.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v espeak-ng >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  { $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends espeak-ng; } \
    || echo "espeak-ng could not be installed: the call-outs will be beeps"
fi
python3 scripts/make-sounds.py data/sounds
