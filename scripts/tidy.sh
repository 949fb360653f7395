#!/usr/bin/env bash
# Runs clang-tidy (the root .clang-tidy) over the Qt-free modules' sources with warnings as
# errors. Needs a configured build folder with compile_commands.json (default: build).
#   bash scripts/tidy.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [[ -z $tidy ]]; then
    echo "clang-tidy is not installed (Debian: apt-get install clang-tidy)" >&2
    exit 1
fi
if [[ ! -f $build/compile_commands.json ]]; then
    echo "$build/compile_commands.json is missing: configure the build first" >&2
    exit 1
fi
# One clang-tidy per source file, two at a time; any warning fails the run. The macOS-only
# adapters (macOS/ folders) are left out: they are built on macOS only, against its headers.
find Sources/OrvikDomain Sources/OrvikApplication Sources/OrvikEngine Sources/OrvikInfrastructure \
    -name '*.cpp' -not -path '*/macOS/*' -print0 | sort -z \
    | xargs -0 -n1 -P"$(nproc)" "$tidy" -p "$build" --quiet --warnings-as-errors='*' 2>/dev/null
echo "clang-tidy: no warnings in the Qt-free modules"
