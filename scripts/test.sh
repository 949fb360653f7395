#!/usr/bin/env bash
# Builds everything in ./build-ci with warnings as errors and runs every test; then runs the
# Qt-free modules' tests under AddressSanitizer + UndefinedBehaviorSanitizer (./build-ci-asan),
# the concurrency tests of the scan under ThreadSanitizer (./build-ci-tsan), and each libFuzzer
# target for a short while from its seed corpus (./build-ci-fuzz, when clang is installed).
# Any sanitizer finding or fuzzer crash fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-packages.sh
cmake -S . -B build-ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIK_WARNINGS_AS_ERRORS=ON
cmake --build build-ci
ctest --test-dir build-ci --output-on-failure --timeout 600 -j2

# Sanitizers stop at the first finding and make the test fail.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

qt_free=(-G Ninja -DORVIK_WARNINGS_AS_ERRORS=ON -DORVIK_BUILD_APP=OFF -DORVIK_BUILD_BENCHMARKS=OFF)

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-ci-asan "${qt_free[@]}" -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
cmake --build build-ci-asan
ctest --test-dir build-ci-asan --output-on-failure --timeout 600 -j2

echo "== ThreadSanitizer: scan, stop and progress across threads"
cmake -S . -B build-ci-tsan "${qt_free[@]}" -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS=-fsanitize=thread -fno-omit-frame-pointer" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread"
cmake --build build-ci-tsan --target OrvikApplicationTests OrvikInfrastructureTests
ctest --test-dir build-ci-tsan --output-on-failure --timeout 600 -j2 \
    -R '^(ScanStorageUseCaseTest|BuildReportUseCaseTest|FileSystemScannerTest)\.'

if ! command -v clang++ >/dev/null; then
    echo "== clang++ not installed: fuzz targets skipped"
    exit 0
fi
echo "== libFuzzer targets, 20 seconds each from the committed seed corpus"
# The libraries are instrumented for coverage and the sanitizers; each target adds libFuzzer.
# Warnings are enforced by the gcc builds above (clang warns about other things).
cmake -S . -B build-ci-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVIK_BUILD_TESTS=OFF -DORVIK_BUILD_BENCHMARKS=OFF -DORVIK_BUILD_FUZZERS=ON \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
targets=(FuzzPropertyList:plist FuzzLexicalPath:lexical-path FuzzClassification:classification
         FuzzScanRootNormalizer:scan-root-normalizer FuzzSupportEmail:support-email)
names=()
for pair in "${targets[@]}"; do names+=("${pair%%:*}"); done
cmake --build build-ci-fuzz --target "${names[@]}"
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
