#!/usr/bin/env bash
# Builds the Debian package from this tree: installs what is missing, builds the release binary and
# the icons, and writes build/release/ringshot_VERSION_ARCH.deb (cpack; dependencies from
# dpkg-shlibdeps). `sudo apt install ./build/release/ringshot_*.deb` installs it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
. scripts/jobs.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$JOBS" --target ringshot ringshot_dist
cpack --config build/release/CPackConfig.cmake -B build/release >/dev/null
ls build/release/ringshot_*.deb
