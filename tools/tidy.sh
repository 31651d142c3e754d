#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every source file of
# src/ (files not yet added too), with the compile commands of build/
# (./test.sh makes them). Any finding fails.
#
# GCC's precompiled headers mean nothing to clang, so clang-tidy reads the
# commands without them: each file is checked with its own includes, as
# written.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/compile_commands.json ] || { echo "tidy: build/compile_commands.json is missing; run ./test.sh first" >&2; exit 2; }
commands=$(mktemp -d)
trap 'rm -rf "$commands"' EXIT
sed -E 's# -Winvalid-pch##g; s# -include [^ ]*/cmake_pch\.hxx##g' build/compile_commands.json >"$commands/compile_commands.json"
# One file per clang-tidy, so that no core waits at the end while another
# works through a batch.
tools/source-files.sh 'src/*.cpp' \
  | xargs -0 -r -P"$(nproc)" -n1 clang-tidy -p "$commands" --quiet --warnings-as-errors='*' 2>/dev/null
