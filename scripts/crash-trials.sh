#!/usr/bin/env bash
# Kill trials on one store file, then rounds under a file-size limit and on a small full filesystem:
# scripts/crash-trials.sh N (TIGHT=K rounds of each; tests/crash/trials.py says what is checked).
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:?usage: scripts/crash-trials.sh N}
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-4}" --target ringshot >/dev/null
exec python3 tests/crash/trials.py build/release/ringshot "$n" ${SEED:+--seed "$SEED"} ${TIGHT:+--tight "$TIGHT"}
