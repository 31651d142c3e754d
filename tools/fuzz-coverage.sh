#!/usr/bin/env bash
# Shows how much of src/document/ the fuzz inputs reach: builds the replays of
# tests/fuzz/ with clang's source-based coverage into build-coverage/, runs
# them on the committed corpus and regressions (and on the scratch corpus of
# the last ./fuzz.sh run, when there is one) and prints llvm-cov's report,
# per target and for all together.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
./tools/install-deps.sh clang llvm

build=build-coverage
CC=clang CXX=clang++ cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" >/dev/null
targets=(open_bytes mutated_document journal_or_log)
cmake --build $build --target $(printf 'fuzz_replay_%s ' "${targets[@]}") >/dev/null

objects=()
profiles=()
for target in "${targets[@]}"; do
  inputs=(tests/fuzz/corpus/$target tests/fuzz/regressions/$target)
  [ -d build-fuzz/scratch/$target ] && inputs+=(build-fuzz/scratch/$target)
  binary=$build/tests/fuzz/fuzz_replay_$target
  rm -f $build/$target.profraw
  LLVM_PROFILE_FILE=$build/$target.profraw $binary "${inputs[@]}"
  llvm-profdata merge -sparse $build/$target.profraw -o $build/$target.profdata
  echo "== $target"
  llvm-cov report $binary -instr-profile=$build/$target.profdata src/document/
  objects+=(-object "$binary")
  profiles+=($build/$target.profraw)
done
llvm-profdata merge -sparse "${profiles[@]}" -o $build/all.profdata
echo "== all"
llvm-cov report "${objects[@]:1}" -instr-profile=$build/all.profdata src/document/
