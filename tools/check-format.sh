#!/usr/bin/env bash
# Fails when clang-format would change a source file; with --fix, formats
# them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--dry-run --Werror)
[ "${1:-}" = "--fix" ] && mode=(-i)
git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' ':!tests/data/*' \
  | xargs -r clang-format "${mode[@]}"
