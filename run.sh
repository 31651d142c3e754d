#!/usr/bin/env bash
# Builds the program and starts it; arguments are documents to open.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target kalvon
exec ./build/kalvon "$@"
