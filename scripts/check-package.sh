#!/usr/bin/env bash
# Builds the Debian package from a fresh Release build (preset ci-package) and takes it through
# what a user does with it, on this machine, as root:
#   - lintian finds no error (its warnings are printed, each with the reason it stays);
#   - the package's tree passes `appstreamcli validate-tree` (description, desktop entry, icon);
#   - `apt-get install ./lumidor_*.deb` installs it; from the installed files `lumidor --version`,
#     `lumidor report --root` on a small folder, `man -w lumidor` and the bash completion work,
#     and the window starts under a virtual display (Xvfb): its window is mapped and it draws a
#     frame; every QML module it loads comes from a package the package depends on;
#   - `apt-get remove` (then `apt-get purge`, when dpkg still keeps a record of it) leaves none of
#     its files behind (its file list is taken with `dpkg -L` before, and each path is looked for
#     after).
# The package is removed again whatever happens (trap); a lumidor package installed before the
# step is left alone and the step refuses to run.
# Usage: bash scripts/check-package.sh   (scripts/test.sh runs it after the normal build)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $(id -u) -ne 0 ]]; then
    echo "check-package.sh installs and removes the package: run it as root" >&2
    exit 1
fi
package_status() {
    dpkg-query -W -f='${db:Status-Abbrev}' lumidor 2>/dev/null || true
}
if [[ -n $(package_status) && $(package_status) != "un " && $(package_status) != "pn " ]]; then
    echo "a lumidor package is already on this machine ($(package_status)): remove it first (apt-get purge lumidor)" >&2
    exit 1
fi

work=$(mktemp -d)
installed=false
xvfb_pid=
window_pid=
cleanup() {
    # Every step of the clean-up runs, whatever the one before it returned.
    set +e
    [[ -n $window_pid ]] && kill "$window_pid" 2>/dev/null && wait "$window_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    if $installed && [[ -n $(package_status) && $(package_status) != "un " && $(package_status) != "pn " ]]; then
        echo "== Removing the package after a failure" >&2
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq lumidor >/dev/null 2>&1 || dpkg --purge lumidor >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

echo "== Package: a fresh Release build (build-ci-package)"
rm -rf build-ci-package
cmake --preset ci-package >/dev/null
cmake --build --preset ci-package
cpack --preset ci-package
packages=(build-ci-package/packages/lumidor_*.deb)
if ((${#packages[@]} != 1)) || [[ ! -f ${packages[0]} ]]; then
    echo "expected one package in build-ci-package/packages, found: ${packages[*]}" >&2
    exit 1
fi
deb=${packages[0]}
version=$(dpkg-deb -f "$deb" Version)
echo "$deb: version $version, $(dpkg-deb -f "$deb" Installed-Size) KiB installed"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"

echo "== lintian"
# Warnings that stay, each with the reason (Debian 12's lintian gives none today; README's
# "Install" says why its two informational notes stay).
declare -A reasons=()
lintian_output=$(lintian --fail-on none --display-level '>=warning' "$deb" 2>&1 | grep -v '^N:' || true)
errors=$(grep -E '^E: ' <<<"$lintian_output" || true)
while IFS= read -r line; do
    [[ -z $line ]] && continue
    tag=$(awk '{print $3}' <<<"$line")
    if [[ $line == W:* ]]; then
        echo "$line -- stays: ${reasons[$tag]:-no reason recorded yet (fix it or record why it stays)}"
    else
        echo "$line"
    fi
done <<<"$lintian_output"
if [[ -n $errors ]]; then
    echo "lintian reports errors" >&2
    exit 1
fi
echo "lintian: no error"

echo "== The package's tree: AppStream description, desktop entry, icon"
dpkg-deb -x "$deb" "$work/tree"
appstreamcli validate-tree --no-net --no-color "$work/tree"
desktop-file-validate "$work/tree/usr/share/applications/lumidor.desktop"
# Every path of the package, and whether it was there before the package came.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/\?$' | sort -u >"$work/paths"
while IFS= read -r path; do
    if [[ -e $path || -L $path ]]; then echo "$path"; fi
done <"$work/paths" >"$work/existed-before"

echo "== apt-get install ./$(basename "$deb")"
installed=true
(cd "$(dirname "$deb")" && DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o Dpkg::Use-Pty=0 "./$(basename "$deb")")
dpkg -L lumidor | sort >"$work/dpkg-list"
echo "dpkg -L lumidor: $(wc -l <"$work/dpkg-list") paths"

echo "== The installed command"
lumidor=/usr/bin/lumidor
got=$("$lumidor" --version)
if [[ $got != "lumidor $version" ]]; then
    echo "lumidor --version says \"$got\", the package is $version" >&2
    exit 1
fi
echo "$got"
mkdir -p "$work/home" "$work/small/cache/thumbnails" "$work/small/logs"
head -c 300000 /dev/zero >"$work/small/cache/thumbnails/a.png"
head -c 50000 /dev/zero >"$work/small/logs/b.log"
HOME="$work/home" "$lumidor" report --root "$work/small" >"$work/report.txt"
HOME="$work/home" "$lumidor" report --json --root "$work/small" >"$work/report.json"
python3 - "$work/report.json" <<'EOF'
import json, sys
report = json.load(open(sys.argv[1]))
measured = report["scan"]["measuredBytes"]
if report["isPartial"] or measured < 350000:
    sys.exit(f"the installed lumidor measured {measured} bytes of the small folder (partial: {report['isPartial']})")
print(f"lumidor report --root: {measured} bytes measured in {report['scan']['summary']['filesObserved']} files")
EOF
head -3 "$work/report.txt"
page=$(man -w lumidor)
if [[ $page != /usr/share/man/man1/lumidor.1.gz ]]; then
    echo "man -w lumidor found \"$page\", not the package's page" >&2
    exit 1
fi
echo "man -w lumidor: $page"
bash -c 'source /usr/share/bash-completion/completions/lumidor && complete -p lumidor'

echo "== The installed window under Xvfb"
# Xvfb takes the first free display and writes its number.
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
display=":$(head -1 "$work/display")"
[[ $display != ":" ]] || { echo "Xvfb did not start" >&2; exit 1; }
env -u WAYLAND_DISPLAY -u QML_IMPORT_PATH -u QML2_IMPORT_PATH -u QT_PLUGIN_PATH \
    DISPLAY="$display" HOME="$work/home" XDG_CONFIG_HOME="$work/config" QT_QUICK_BACKEND=software \
    QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true" QML_IMPORT_TRACE=1 \
    "$lumidor" >/dev/null 2>"$work/window.log" &
window_pid=$!
mapped=false
for _ in $(seq 300); do
    if ! kill -0 "$window_pid" 2>/dev/null; then
        tail -20 "$work/window.log" >&2
        echo "the installed window ended before its window was mapped" >&2
        exit 1
    fi
    # The window is the viewable one named Lumidor (Qt keeps an unmapped one of that name too),
    # and its first frame is in the scene graph's log.
    if grep -q 'Frame rendered' "$work/window.log"; then
        for id in $(DISPLAY="$display" xwininfo -root -tree 2>/dev/null | grep '"Lumidor"' | awk '{print $1}'); do
            if DISPLAY="$display" xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then
                mapped=true
            fi
        done
    fi
    $mapped && break
    sleep 0.2
done
if ! $mapped; then
    tail -20 "$work/window.log" >&2
    echo "the installed window mapped no window and drew no frame within 60 s" >&2
    exit 1
fi
sleep 3
if ! kill -0 "$window_pid" 2>/dev/null; then
    tail -20 "$work/window.log" >&2
    echo "the installed window ended within 3 s of its first frame" >&2
    exit 1
fi
program=$(readlink "/proc/$window_pid/exe")
echo "window mapped and drawn, alive 3 s later: $program"
if [[ $program != /usr/libexec/lumidor/lumidor-window ]]; then
    echo "the window runs $program, not the package's /usr/libexec/lumidor/lumidor-window" >&2
    exit 1
fi
kill "$window_pid"
wait "$window_pid" 2>/dev/null || true
window_pid=
# The QML modules Qt loaded (their qmldir files), and the package each comes from: QML modules are
# opened by name at run time, so the package names their packages itself; each must be among them.
depends=$(dpkg-deb -f "$deb" Depends)
missing=()
modules=$(grep -oE '"/[^"]*/qmldir"' "$work/window.log" | tr -d '"' | sort -u || true)
if [[ -z $modules ]]; then
    echo "the window's log names no QML module it loaded: QML_IMPORT_TRACE no longer says so" >&2
    exit 1
fi
for qmldir in $modules; do
    owner=$(dpkg -S "$qmldir" 2>/dev/null | cut -d: -f1 || true)
    if [[ -z $owner ]]; then
        echo "the window loaded $qmldir, which no package holds" >&2
        exit 1
    fi
    if ! grep -qE "(^|, )$owner( |,|$)" <<<"$depends"; then
        missing+=("$owner ($qmldir)")
    fi
done
if ((${#missing[@]} > 0)); then
    printf 'the window loads a QML module from a package the package does not depend on: %s\n' "${missing[@]}" >&2
    exit 1
fi
echo "QML modules loaded: $(wc -w <<<"$modules"), all from packages the package depends on"

echo "== apt-get remove, then purge"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -q -o Dpkg::Use-Pty=0 lumidor
# The package has no configuration files: once removed, dpkg keeps no record of it, and apt-get
# has nothing left to purge (it no longer knows the name).
if [[ -n $(package_status) && $(package_status) != "un " && $(package_status) != "pn " ]]; then
    echo "apt-get remove kept a record of lumidor ($(package_status)): purging it"
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o Dpkg::Use-Pty=0 lumidor
else
    echo "apt-get remove left no record of lumidor: nothing to purge"
fi
installed=false
if [[ -n $(package_status) && $(package_status) != "un " && $(package_status) != "pn " ]]; then
    echo "lumidor is still known to dpkg after the purge: $(package_status)" >&2
    exit 1
fi
left=()
while IFS= read -r path; do
    [[ $path == /. ]] && continue
    if [[ -e $path || -L $path ]] && ! grep -qxF "$path" "$work/existed-before"; then
        left+=("$path")
    fi
done <"$work/dpkg-list"
if ((${#left[@]} > 0)); then
    printf 'left behind after the removal: %s\n' "${left[@]}" >&2
    exit 1
fi
echo "after the removal: none of the $(wc -l <"$work/dpkg-list") paths of dpkg -L is left but the $(wc -l <"$work/existed-before") shared folders that were there before"
