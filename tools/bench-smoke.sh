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
# A brief run: documents and texts a fraction of their size, and the crafted
# documents of a sparse tail with a tail of 32 MB for one of 64 GB, so that
# each benchmark takes at most about a second (bench/BenchFiles.h).
export KALVON_BENCH_SHORT=1
# The crafted documents are made once and kept here for later runs of the
# same build; a rebuilt program makes them anew.
export KALVON_BENCH_FILES="$PWD/build/bench-files"
# Each program takes a few seconds on 8 cores under a load of 6; the
# longest, bench_document, about 7 s where it makes its documents and 4 s
# where it finds them kept, and about a minute on two cores shared with 18
# busy processes; bench_crafted_shapes, which opens each crafted shape and
# its plain twin in a process of its own, 6 to 13 s where it makes its
# documents and 2 s where it finds them kept, under a load of about 20. The
# limit is there to catch a hang, not a busy machine.
exec ./tools/run-benchmarks.sh build --timeout 300 --benchmark_min_time=0.001 --benchmark_repetitions=1
