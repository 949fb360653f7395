#!/usr/bin/env bash
# Takes the window's screenshots on generated example folders, under a virtual display: the
# opening screen, a running check, the results, the results with a category and an item open,
# and the help window; at reading scale 1.0 and 2.0, in light and dark appearance; for each
# profile. The macOS profile's set goes into the output folder, on an example Mac home folder;
# the Linux profile's set into its linux folder, on an example Linux home folder and system root,
# with a GNOME desktop and a fixed 256 GB disk with 12.8 GB free. The Linux set's "This disk"
# pictures (this-disk, this-disk-measuring, this-disk-measured) tell apart the real disk of the
# machine that takes them, before, during and after "Measure the rest of this disk": they are
# taken on the example home folder with the machine's own system locations and volume.
#
# Usage: bash scripts/screenshots.sh [OUTPUT_FOLDER]   (default: docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-packages.sh test
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out" "$out/linux"
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target LumidorScreenshots

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

python3 scripts/make_example_home.py "$work/home"
python3 scripts/make_example_home.py --linux "$work/linux-home" "$work/linux-root"
display=":$((100 + RANDOM % 400))"
Xvfb "$display" -screen 0 1400x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1

for appearance in light dark; do
    for scale in 1.0 2.0; do
        HOME="$work/home" XDG_CONFIG_HOME="$work/config" DISPLAY="$display" QT_QUICK_BACKEND=software \
            LUMIDOR_APPEARANCE="$appearance" LUMIDOR_PROFILE=macos \
            build/Tools/Screenshots/LumidorScreenshots --out "$out" --scale "$scale" \
            --prefix "$appearance-$scale-"
        HOME="$work/linux-home" XDG_CONFIG_HOME="$work/config" DISPLAY="$display" QT_QUICK_BACKEND=software \
            LUMIDOR_APPEARANCE="$appearance" LUMIDOR_PROFILE=linux XDG_CURRENT_DESKTOP=GNOME \
            build/Tools/Screenshots/LumidorScreenshots --out "$out/linux" --scale "$scale" \
            --prefix "$appearance-$scale-" --system-root "$work/linux-root" --volume 256,12.8
        HOME="$work/linux-home" XDG_CONFIG_HOME="$work/config" DISPLAY="$display" QT_QUICK_BACKEND=software \
            LUMIDOR_APPEARANCE="$appearance" LUMIDOR_PROFILE=linux XDG_CURRENT_DESKTOP=GNOME \
            build/Tools/Screenshots/LumidorScreenshots --out "$out/linux" --scale "$scale" \
            --prefix "$appearance-$scale-" --measure-rest
    done
done
echo "Screenshots in $out and $out/linux"
