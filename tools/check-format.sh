#!/usr/bin/env bash
# Fails when clang-format would change a source file; with --fix, formats
# them in place instead. Files not yet added count too.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--dry-run --Werror)
[ "${1:-}" = "--fix" ] && mode=(-i)
tools/source-files.sh 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' ':!tests/data/*' \
  | xargs -0 -r clang-format "${mode[@]}"
