#!/usr/bin/env bash
# Runs one libFuzzer target for SECONDS: scripts/fuzz.sh TARGET SECONDS [FLAG...], TARGET one of
# store_file, content_json, script, script_parse, cannon_stands, service_world, service_value,
# remote_values, http_response; FLAGs go to libFuzzer as they are (-runs=10000000 stops there).
# New inputs go to a scratch corpus (the seeds in fuzz/corpus/TARGET stay as committed); a crash,
# leak or hang is written to build/fuzz/artifacts/TARGET/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET SECONDS}
seconds=${2:?usage: scripts/fuzz.sh TARGET SECONDS}
shift 2
[ -d "fuzz/corpus/$target" ] || { echo "no such fuzz target: $target" >&2; exit 2; }
. scripts/jobs.sh
# PREBUILT=1: every target is built already, so several runs can share the tree at once.
if [ -z "${PREBUILT:-}" ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$JOBS" --target "fuzz_$target" >/dev/null
fi
artifacts="build/fuzz/artifacts/$target"
mkdir -p "$artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# -timeout: an input that runs longer is a hang; the script target's runs stop at half a second of game time.
rc=0
"build/fuzz/fuzz/fuzz_$target" "$scratch" "fuzz/corpus/$target" \
  -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$@" >"$artifacts/last-run.log" 2>&1 || rc=$?
grep -E "^(#[0-9]+[[:space:]]+(INITED|DONE)|==[0-9]+==ERROR|SUMMARY|stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb))" \
  "$artifacts/last-run.log" || true
[ "$rc" -eq 0 ] || echo "fuzz_$target failed (exit $rc): see $artifacts/last-run.log" >&2
exit "$rc"
