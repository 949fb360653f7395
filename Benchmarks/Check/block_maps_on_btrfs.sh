#!/usr/bin/env bash
# What reading block maps costs a check on btrfs: a loop-mounted btrfs image holding a
# Library-shaped tree of small files plus, for a fifth of all files, files of 1 MiB and more
# (allocated, so that the scanner reads their block maps), walked by ScannerBenchmark with and
# without block maps. Everything lives in its own temporary folder and is unmounted and detached
# on the way out.
#
# Usage (as root): Benchmarks/Check/block_maps_on_btrfs.sh build/Benchmarks/Scanner/ScannerBenchmark [ENTRIES] [ROUNDS]
set -euo pipefail

benchmark=$(readlink -f "${1:?usage: block_maps_on_btrfs.sh SCANNER_BENCHMARK [ENTRIES] [ROUNDS]}")
entries=${2:-50000}
rounds=${3:-5}
here=$(cd "$(dirname "$0")" && pwd)
if [[ $(id -u) != 0 ]]; then
    echo "block maps benchmark: must run as root (it mounts a loop image)" >&2
    exit 1
fi

lab_prefix=/tmp/lumidor-block-maps
# shellcheck source=../../Tests/Lab/loop_images.sh
source "$here/../../Tests/Lab/loop_images.sh"

# The large files take space only as preallocated extents: the image stays small on the host.
large=$((entries / 5))
make_image tree $((large + 2048)) btrfs
python3 "$here/make_library_tree.py" "$lab/tree/library" "$((entries - large))" >/dev/null
mkdir -p "$lab/tree/library/Large"
for ((i = 0; i < large; i++)); do
    (( i % 500 == 0 )) && mkdir -p "$lab/tree/library/Large/$((i / 500))"
    fallocate -l 1M "$lab/tree/library/Large/$((i / 500))/$i.bin"
done
sync -f "$lab/tree"
echo "btrfs tree: $entries entries, $large of them files of 1 MiB"
"$benchmark" --tree "$lab/tree/library" --rounds "$rounds"
