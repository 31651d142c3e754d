#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; the table of every kind
# (bench_kinds) comes last.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVON_BUILD_TESTS=OFF -DKALVON_BUILD_BENCH=ON >/dev/null
cmake --build build-bench
export QT_QPA_PLATFORM=offscreen
for b in build-bench/bench/bench_*; do
  if [ -f "$b" ] && [ -x "$b" ] && [ "$(basename "$b")" != bench_kinds ]; then "$b" "$@"; fi
done
build-bench/bench/bench_kinds "$@"
