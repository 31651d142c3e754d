#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; the table of every kind
# (bench_kinds) comes last. A failing benchmark program does not stop the
# others; the script names it at the end and fails. Arguments go to every
# program (--benchmark_filter=..., --benchmark_min_time=...).
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVON_BUILD_TESTS=OFF -DKALVON_BUILD_BENCH=ON >/dev/null
cmake --build build-bench
exec ./tools/run-benchmarks.sh build-bench "$@"
