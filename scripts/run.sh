#!/usr/bin/env bash
# Builds Lumidor in ./build and runs it; arguments go to lumidor (e.g. `report`, `explain PATH`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target Lumidor
exec ./build/Sources/Lumidor/lumidor "$@"
