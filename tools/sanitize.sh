#!/usr/bin/env bash
# Builds everything with clang's AddressSanitizer (with LeakSanitizer) and
# UndefinedBehaviorSanitizer into build-asan/ and runs every test there. The
# first report of either ends the test that made it. Arguments go to ctest.
#
# clang, not GCC as in build/: the whole program then passes two compilers,
# and clang builds it with its sanitizers in a fraction of GCC's time (its
# precompiled headers are read only as far as a file needs them).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
./tools/install-deps.sh clang libclang-rt-dev
flags="-O1 -g -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer"
flags+=" -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined,float-cast-overflow" >/dev/null
from=$SECONDS
cmake --build build-asan
echo "sanitize.sh: built in $((SECONDS - from))s"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cd build-asan && ctest --output-on-failure --timeout 900 -j"$(nproc)" "$@"
