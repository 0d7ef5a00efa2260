#!/usr/bin/env bash
# The house layout of C++ (.clang-format) over src/, tests/, bench/ and fuzz/.
# Usage: format.sh          rewrites the files in place
#        format.sh --check  lists the files that differ and fails, changing nothing
set -euo pipefail
cd "$(dirname "$0")/.."
fmt=$(command -v clang-format-14 || command -v clang-format)
mapfile -d '' files < <(git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
if [ "${1:-}" = "--check" ]; then
  bad=0
  for f in "${files[@]}"; do
    if ! "$fmt" --dry-run --Werror "$f" >/dev/null 2>&1; then echo "format: $f differs from .clang-format"; bad=1; fi
  done
  [ "$bad" -eq 0 ] && echo "format: every file follows .clang-format"
  exit "$bad"
fi
printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 "$fmt" -i
