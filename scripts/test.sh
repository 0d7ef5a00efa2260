#!/usr/bin/env bash
# Installs what is missing and checks the layout (.clang-format), then builds and runs every test in
# the release and the sanitizer build, and the service tests under ThreadSanitizer; then the
# complexity bound, fuzzing, kill trials and the soak.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/format.sh --check
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
for preset in release sanitizer tsan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
JOBS=$jobs scripts/tidy.sh
# Each fuzz target for 20 s on its seed corpus (clang and libFuzzer).
for target in store_file content_json script script_parse cannon_stands service_world service_value remote_values http_response replay_file; do
  JOBS=$jobs scripts/fuzz.sh "$target" 20
done
scripts/crash-trials.sh 30
# Twenty random walks through the game on the sanitizer build (a few seconds over the cores).
JOBS=$jobs scripts/soak.sh 20
