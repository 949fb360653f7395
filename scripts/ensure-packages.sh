#!/usr/bin/env bash
# Installs the Debian packages Lumidor needs to build, run and test, skipping the ones already
# installed (a quick no-op when nothing is missing). Needs root when something is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libexpat1-dev libutf8proc-dev
    qt6-base-dev qt6-declarative-dev
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
    qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
    qml6-module-qtqml qml6-module-qttest qml6-module-qtquick-dialogs qml6-module-qt-labs-qmlmodels
    qml6-module-qtqml-models
    fonts-material-design-icons-iconfont xvfb xauth
    clang libclang-rt-14-dev clang-format clang-tidy
    clang-19 libc++-19-dev libc++abi-19-dev googletest
    python3
    # The Debian package and its checks (scripts/check-package.sh, the DesktopMetadata, ManualPage
    # and ShellCompletion tests): dpkg-shlibdeps, lintian, the desktop entry's and AppStream's
    # validators, man, the shells whose completion is checked, and xwininfo for the window.
    dpkg-dev lintian desktop-file-utils appstream man-db zsh fish x11-utils
)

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
