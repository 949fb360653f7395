#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test (formatting, layering, install and
# QML lint included); runs clang-tidy over the Qt-free modules; then runs the Qt-free modules'
# tests under AddressSanitizer + UndefinedBehaviorSanitizer, the concurrency tests of the scan
# under ThreadSanitizer, and each libFuzzer target for a short while from its seed corpus (when
# clang is installed). Any finding fails the run. Flags live in CMakePresets.json (the ci-*
# presets build in ./build-ci*, apart from a developer's own ./build).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-packages.sh
cmake --preset ci
cmake --build --preset ci
ctest --preset ci

echo "== clang-tidy over the Qt-free modules"
bash scripts/tidy.sh build-ci

# Sanitizers stop at the first finding and make the test fail.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
cmake --preset ci-asan
cmake --build --preset ci-asan
ctest --preset ci-asan

echo "== ThreadSanitizer: scan, stop and progress across threads"
cmake --preset ci-tsan
cmake --build --preset ci-tsan --target OrvikApplicationTests OrvikInfrastructureTests
ctest --preset ci-tsan \
    -R '^(ScanStorageUseCaseTest|BuildReportUseCaseTest|ItemTableTest|WorkSharingTest|FileSystemScannerTest)\.'

if ! command -v clang++ >/dev/null; then
    echo "== clang++ not installed: fuzz targets skipped"
    exit 0
fi
echo "== libFuzzer targets, 20 seconds each from the committed seed corpus"
# The libraries are instrumented for coverage and the sanitizers; each target adds libFuzzer.
# Warnings are enforced by the gcc builds above (clang warns about other things).
cmake --preset ci-fuzz
targets=(FuzzPropertyList:plist FuzzLexicalPath:lexical-path FuzzClassification:classification
         FuzzScanRootNormalizer:scan-root-normalizer FuzzSupportEmail:support-email)
names=()
for pair in "${targets[@]}"; do names+=("${pair%%:*}"); done
cmake --build --preset ci-fuzz --target "${names[@]}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for pair in "${targets[@]}"; do
    target=${pair%%:*}
    corpus=${pair##*:}
    cp -r "Fuzz/corpus/$corpus" "$work/$corpus"
    # -timeout and -rss_limit_mb turn a slow or greedy input into a failure as well.
    (cd "$work" && QT_QPA_PLATFORM=offscreen "$OLDPWD/build-ci-fuzz/Fuzz/$target" "$work/$corpus" \
        -max_total_time=20 -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 >"$work/$target.log" 2>&1) || {
        cat "$work/$target.log"
        echo "$target failed" >&2
        exit 1
    }
    grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::average_exec_per_sec)' "$work/$target.log" \
        | sed "s/^/$target: /"
done
