#!/usr/bin/env bash
# Installs the Debian packages Lumidor needs, skipping the ones already installed (a quick no-op
# when nothing is missing). Needs root when something is missing.
#   ensure-packages.sh run    what building and running Lumidor needs (scripts/run.sh)
#   ensure-packages.sh test   that and everything the test command uses (scripts/test.sh): the
#                             test and benchmark libraries, the QML test module, a virtual display,
#                             the formatting and lint tools, clang with its sanitizer runtimes, and
#                             clang 19 with LLVM's libc++ for the portable leg
set -euo pipefail

run_packages=(
    cmake ninja-build g++ pkg-config
    libexpat1-dev libutf8proc-dev zlib1g-dev nlohmann-json3-dev
    qt6-base-dev qt6-declarative-dev
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
    qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
    qml6-module-qtqml qml6-module-qtquick-dialogs qml6-module-qt-labs-qmlmodels
    qml6-module-qtqml-models
    fonts-material-design-icons-iconfont
    # Configuring the build looks for GoogleTest (the tests are configured, not built).
    libgtest-dev
)
test_packages=(
    libgmock-dev libbenchmark-dev googletest
    qml6-module-qttest xvfb xauth
    clang libclang-rt-14-dev clang-format clang-tidy
    clang-19 libc++-19-dev libc++abi-19-dev
    # The file-system lab's images (Tests/Lab).
    e2fsprogs btrfs-progs xfsprogs util-linux mount
    python3
    # The Debian package and its checks (scripts/check-package.sh, the DesktopMetadata, ManualPage
    # and ShellCompletion tests): dpkg-shlibdeps, lintian, the desktop entry's and AppStream's
    # validators, man, the shells whose completion is checked, and xwininfo for the window.
    dpkg-dev lintian desktop-file-utils appstream man-db zsh fish x11-utils
    # The test command's seven builds share one compiler cache.
    ccache
)

case "${1:-}" in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing missing packages: ${missing[*]}" >&2
if [[ $(id -u) -ne 0 ]]; then
    echo "Run as root (or install them yourself): apt-get install ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
