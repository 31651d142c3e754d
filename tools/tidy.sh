#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every source file of
# src/ (files not yet added too), with the compile commands of build/
# (./test.sh makes them). Any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/compile_commands.json ] || { echo "tidy: build/compile_commands.json is missing; run ./test.sh first" >&2; exit 2; }
tools/source-files.sh 'src/*.cpp' \
  | xargs -0 -r -P"$(nproc)" -n8 clang-tidy -p build --quiet --warnings-as-errors='*' 2>/dev/null
