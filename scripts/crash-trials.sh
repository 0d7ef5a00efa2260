#!/usr/bin/env bash
# Kill trials on one store file, then rounds under a file-size limit and on a small full filesystem:
# scripts/crash-trials.sh N (TIGHT=K rounds of each; tests/crash/trials.py says what is checked).
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:?usage: scripts/crash-trials.sh N}
. scripts/jobs.sh
# PREBUILT=1: the caller has built it (scripts/test.sh, while other trees build beside it).
if [ -z "${PREBUILT:-}" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$JOBS" --target ringshot >/dev/null
fi
exec python3 tests/crash/trials.py build/release/ringshot "$n" ${SEED:+--seed "$SEED"} ${TIGHT:+--tight "$TIGHT"}
