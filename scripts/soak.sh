#!/usr/bin/env bash
# The soak: scripts/soak.sh N [--seed FIRST] [--frames F] runs N random walks through the game on the
# sanitizer build, in parallel over the cores, and checks each (tests/soak/soak.py says what).
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:?usage: scripts/soak.sh N [--seed FIRST] [--frames F]}
shift
. scripts/jobs.sh
if [ -z "${PREBUILT:-}" ]; then
  cmake --preset sanitizer >/dev/null
  cmake --build --preset sanitizer -j "$JOBS" --target ringshot >/dev/null
fi
exec python3 tests/soak/soak.py build/sanitizer/ringshot "$n" --jobs "${SOAK_JOBS:-$(nproc)}" "$@"
