#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test (formatting, layering, install and
# QML lint included); the file-system labs (Tests/Lab, as root, on loop-mounted images) check the
# disk account, and what removing each item gives back, with the real command line; builds the
# Debian package from a fresh Release build, installs it, uses it and removes it again
# (scripts/check-package.sh); builds the Qt-free modules
# as a Mac would (clang 19, libc++, the portable system calls) and runs their tests under macOS's
# default limits, and parses every source with that toolchain; runs clang-tidy over the Qt-free
# modules; then runs the Qt-free modules' tests under AddressSanitizer + UndefinedBehaviorSanitizer,
# the concurrency tests of the scan and the window model's worker under ThreadSanitizer, and each
# libFuzzer target for a short while from its seed corpus (when clang is installed). Any finding
# fails the run. Flags live in CMakePresets.json (the ci-* presets build in ./build-ci*, apart from
# a developer's own ./build).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-packages.sh test
# One compiler cache for every build below, kept between runs and shared by clones in other folders
# (paths are taken relative to the clone, so a fresh clone hits what an earlier one compiled).
export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
cmake --preset ci
cmake --build --preset ci
ctest --preset ci

echo "== File-system lab: loop-mounted images checked by the real command line (root)"
bash Tests/Lab/disk_account_lab.sh build-ci/Sources/Lumidor/lumidor
echo "== Removal lab: what removing each item gives back, on ext4, btrfs and XFS images (root)"
bash Tests/Lab/reclaim_lab.sh build-ci/Sources/Lumidor/lumidor
echo "== Debian package: built from a fresh Release build, installed, used and removed again"
bash scripts/check-package.sh

echo "== Portable build: clang 19 with libc++, the portable system calls, macOS's default limits"
# The Qt-free modules and their tests as a Mac compiles them (LLVM's libc++, no experimental
# library features, warnings as errors), with ORVIK_PORTABLE_CALLS_ONLY (readdir and fstatat,
# never getdents64, statx or O_PATH) and GoogleTest built from Debian's sources with the same
# standard library. The tests run under macOS's default limits: a soft limit of 256 open files,
# and 512 KiB stacks for threads (glibc takes the default stack size of new threads from
# RLIMIT_STACK; ThreadStackTest shows that the threads of the tests get it).
cmake --preset ci-portable
cmake --build --preset ci-portable
(
    ulimit -S -n 256
    ulimit -S -s 512
    if [[ $(ulimit -S -n) != 256 || $(ulimit -S -s) != 512 ]]; then
        echo "the portable leg's limits did not apply" >&2
        exit 1
    fi
    ctest --preset ci-portable
)
echo "== Every source parses with clang 19 and libc++ (Qt sources with Debian's Qt 6 headers)"
python3 scripts/check_portable_syntax.py build-ci build-ci-portable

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

echo "== ThreadSanitizer: scan, stop and progress across threads; the window model's worker"
# AppModelTest runs the window model's check on its worker thread, its stop and its shut-down
# (also the one that gives up waiting). Qt is not instrumented: the suppressions the preset passes
# (Tests/Sanitizers/tsan-suppressions.txt) cover Qt Test's own thread, never this project's code.
cmake --preset ci-tsan
cmake --build --preset ci-tsan --target OrvikApplicationTests OrvikInfrastructureTests AppModelTest
ctest --preset ci-tsan \
    -R '^(ScanStorageUseCaseTest|BuildReportUseCaseTest|ItemTableTest|WorkSharingTest|FileSystemScannerTest|StopSourceTest|StopCallbackTest|JoiningThreadTest)\.|^AppModelTest$'

if ! command -v clang++ >/dev/null; then
    echo "== clang++ not installed: fuzz targets skipped"
    exit 0
fi
echo "== libFuzzer targets, 20 seconds each from the committed seed corpus"
# The libraries are instrumented for coverage and the sanitizers; each target adds libFuzzer.
# Warnings are enforced by the gcc builds above (clang warns about other things).
cmake --preset ci-fuzz
targets=(FuzzPropertyList:plist FuzzHistoryRecord:history-record FuzzLexicalPath:lexical-path
         FuzzClassification:classification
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
