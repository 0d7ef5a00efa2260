#!/usr/bin/env bash
# The house layout of C++ (.clang-format) over src/, tests/, bench/ and fuzz/.
# Usage: format.sh          rewrites the files in place
#        format.sh --check  lists the files that differ and fails, changing nothing
set -euo pipefail
cd "$(dirname "$0")/.."
fmt=$(command -v clang-format-14 || command -v clang-format)
mapfile -d '' files < <(git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
if [ "${1:-}" = "--check" ]; then
  # One clang-format per file, over the cores; each prints the files that differ.
  bad=$(printf '%s\0' "${files[@]}" | FMT="$fmt" xargs -0 -P "$(nproc)" -n 1 sh -c \
    '"$FMT" --dry-run --Werror "$1" >/dev/null 2>&1 || echo "format: $1 differs from .clang-format"' sh)
  [ -z "$bad" ] && { echo "format: every file follows .clang-format"; exit 0; }
  echo "$bad"
  exit 1
fi
printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 "$fmt" -i
