#!/usr/bin/env bash
# Builds the benchmarks in build/, the tree ./test.sh makes (so only the
# benchmark programs are compiled, and build/ builds them from then on), and
# runs each one briefly: one short measurement of each benchmark, each program
# within a time limit. A benchmark that no longer builds or runs fails; its
# times mean nothing here (./bench.sh measures).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVON_BUILD_BENCH=ON >/dev/null
cmake --build build --target benchmarks
# Crafted documents whose cost follows a sparse tail take a short one: the
# full tail costs minutes of reading where the bounds follow it.
export KALVON_BENCH_SHORT=1
exec ./tools/run-benchmarks.sh build --timeout 300 --benchmark_min_time=0.001 --benchmark_repetitions=1
