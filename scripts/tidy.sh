#!/usr/bin/env bash
# Checks the house bound on function complexity (.clang-tidy) over src/ with the release build's
# compile commands, the files in parallel. Fails only on that check.
set -euo pipefail
cd "$(dirname "$0")/.."
db=build/release
[ -f "$db/compile_commands.json" ] || cmake --preset release >/dev/null
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
. scripts/jobs.sh
jobs=$JOBS
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# Only the files the build compiles (the client is left out when it is not built).
python3 - "$db/compile_commands.json" <<'PY' | xargs -0 -n 4 -P "$jobs" "$tidy" -p "$db" --quiet --checks='-*,readability-function-cognitive-complexity' >"$out" 2>/dev/null || true
import json, os, sys
root = os.getcwd() + "/src/"
files = sorted({e["file"] for e in json.load(open(sys.argv[1])) if e["file"].startswith(root)})
sys.stdout.write("".join(f + "\0" for f in files))
PY
if grep -Eq "(warning|error):.*\[readability-function-cognitive-complexity" "$out"; then
  grep -E "(warning|error):.*\[readability-function-cognitive-complexity" "$out" | sort -u | sed "s|$PWD/||"
  echo "tidy: functions past the complexity bound: split them into named steps" >&2
  exit 1
fi
echo "tidy: every function under the complexity bound"
