#!/usr/bin/env bash
# Installs what is missing, builds the release build and plays: in a window when a display exists,
# else the bot plays a few levels headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
. scripts/jobs.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$JOBS" --target ringshot
exec build/release/ringshot "$@"
