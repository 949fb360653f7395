#!/usr/bin/env bash
# Builds Lumidor in ./build and runs it; arguments go to lumidor (e.g. `report`, `explain PATH`).
# The Lumidor target builds `lumidor` and the window's program beside it, `lumidor-window`, which
# `lumidor` without arguments becomes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-packages.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target Lumidor
exec ./build/Sources/Lumidor/lumidor "$@"
