#!/usr/bin/env bash
# Builds everything in ./build-ci with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-packages.sh
cmake -S . -B build-ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIK_WARNINGS_AS_ERRORS=ON
cmake --build build-ci
ctest --test-dir build-ci --output-on-failure --timeout 600 -j2
