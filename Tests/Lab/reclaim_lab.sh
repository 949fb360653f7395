#!/usr/bin/env bash
# The removal lab: what removing an item really gives back, on real loop-mounted ext4, btrfs and
# XFS images. Each image gets the planted cases as folders (the items of a check of one root),
# the real command line reports them, and then, for each item (and for all items at once) on a
# fresh copy of the image, the item is removed, the file system synced, and the change in its
# used blocks read. check_reclaim.py compares that with the reported ranges. Everything lives in
# its own temporary folder (/tmp/lumidor-reclaim-lab.*), unmounted and detached on the way out.
# Usage (as root): Tests/Lab/reclaim_lab.sh path/to/lumidor
set -euo pipefail

lumidor=$(readlink -f "${1:?usage: reclaim_lab.sh LUMIDOR}")
here=$(cd "$(dirname "$0")" && pwd)
if [[ $(id -u) != 0 ]]; then
    echo "removal lab: must run as root (it mounts loop images)" >&2
    exit 1
fi
for tool in mkfs.ext4 mkfs.btrfs mkfs.xfs btrfs losetup mount umount python3; do
    command -v "$tool" >/dev/null || { echo "removal lab: $tool is missing" >&2; exit 1; }
done

lab_prefix=/tmp/lumidor-reclaim-lab
# shellcheck source=loop_images.sh
source "$here/loop_images.sh"

# The used bytes of a mounted file system, after everything is written out.
used_bytes() {
    sync -f "$1"
    if [[ $(stat -f -c %T "$1") == btrfs ]]; then
        btrfs filesystem sync "$1" >/dev/null
    fi
    stat -f -c '%b %f %S' "$1" | awk '{ printf "%d\n", ($1 - $2) * $3 }'
}

# The cases every image gets, below $1/items (one folder per item) and $1/elsewhere (outside
# the checked root).
plant_common() {
    local top=$1
    mkdir -p "$top/items" "$top/elsewhere"
    mkdir "$top/items/plain" "$top/items/links-both" "$top/items/link-one" "$top/items/sparse"
    mkdir -p "$top/items/store/files" "$top/items/project/node_modules/pkg"
    fill "$top/items/plain/data" 3
    # Both names of one file inside one item.
    fill "$top/items/links-both/a" 2
    ln "$top/items/links-both/a" "$top/items/links-both/b"
    # One name inside, the other outside the checked root.
    fill "$top/items/link-one/a" 2
    ln "$top/items/link-one/a" "$top/elsewhere/link-one"
    # A sparse 1 GiB file with 1 MiB written.
    truncate -s 1G "$top/items/sparse/disk.img"
    dd if=/dev/urandom of="$top/items/sparse/disk.img" bs=1M count=1 seek=100 conv=notrunc status=none
    # A package store hard-linked into a project's dependency folder.
    for n in 1 2 3 4; do
        fill "$top/items/store/files/$n" 1
        ln "$top/items/store/files/$n" "$top/items/project/node_modules/pkg/$n"
    done
}

# Reflinked copies: a pair inside one item, and a partner in another item.
plant_reflinks() {
    local top=$1
    mkdir "$top/items/reflink-pair" "$top/items/reflink-a" "$top/items/reflink-b"
    fill "$top/items/reflink-pair/a" 4
    cp --reflink=always "$top/items/reflink-pair/a" "$top/items/reflink-pair/b"
    fill "$top/items/reflink-a/a" 4
    cp --reflink=always "$top/items/reflink-a/a" "$top/items/reflink-b/b"
}

# btrfs only: a file kept by a read-only snapshot, and a zstd-compressed log.
plant_btrfs() {
    local top=$1
    btrfs -q subvolume create "$top/items/snapshotted"
    fill "$top/items/snapshotted/kept" 4
    sync -f "$top"
    btrfs -q subvolume snapshot -r "$top/items/snapshotted" "$top/elsewhere/snapshot"
    mkdir "$top/items/compressed"
    btrfs property set "$top/items/compressed" compression zstd
    # yes ends by SIGPIPE once head has its 20 MiB.
    (
        set +o pipefail
        yes "2024-05-06T07:08:09 service[42]: the same line again and again" | head -c 20M >"$top/items/compressed/app.log"
    )
}

# check_image NAME SIZE TYPE: plants, reports, and removes each item on a fresh copy.
check_image() {
    local name=$1 size=$2 type=$3
    local top="$lab/$name"
    make_image "$name" "$size" "$type"
    plant_common "$top"
    if [[ $type != ext4 ]]; then plant_reflinks "$top"; fi
    if [[ $type == btrfs ]]; then plant_btrfs "$top"; fi
    sync -f "$top"
    "$lumidor" report --profile linux --no-history --json --root "$top/items" >"$lab/$name.json"
    "$lumidor" report --profile linux --no-history --all --root "$top/items" >"$lab/$name.txt"
    umount "$top"
    local items=()
    mount_image "$lab/$name.img" "$top" ro
    for item in "$top"/items/*; do items+=("$(basename "$item")"); done
    umount "$top"
    : >"$lab/$name.freed"
    # Each item alone, then all of them at once (the report, and here the only category).
    local sets=("${items[@]}" "*")
    for set in "${sets[@]}"; do
        cp --sparse=always "$lab/$name.img" "$lab/copy.img"
        mount_image "$lab/copy.img" "$lab/copy"
        local before after
        before=$(used_bytes "$lab/copy")
        if [[ $set == "*" ]]; then
            for item in "${items[@]}"; do
                if [[ $(stat -c %i "$lab/copy/items/$item") == 256 && $type == btrfs ]]; then
                    btrfs -q subvolume delete -c "$lab/copy/items/$item" >/dev/null
                else
                    rm -rf "$lab/copy/items/$item"
                fi
            done
        elif [[ $(stat -c %i "$lab/copy/items/$set") == 256 && $type == btrfs ]]; then
            btrfs -q subvolume delete -c "$lab/copy/items/$set" >/dev/null
        else
            rm -rf "$lab/copy/items/$set"
        fi
        if [[ $type == btrfs ]]; then
            # Removed subvolumes are cleaned in the background: wait for it.
            btrfs -q subvolume sync "$lab/copy" >/dev/null 2>&1 || true
        fi
        # XFS frees the blocks of removed files in the background too: mounting again settles
        # every file system.
        umount "$lab/copy"
        mount_image "$lab/copy.img" "$lab/copy"
        after=$(used_bytes "$lab/copy")
        printf '%s\t%d\n' "$set" $((before - after)) >>"$lab/$name.freed"
        umount "$lab/copy"
        rm -f "$lab/copy.img"
    done
}

started=$SECONDS
check_image ext4 64 ext4
check_image btrfs 200 btrfs
check_image xfs 300 xfs
echo "removal lab: $((SECONDS - started)) s"

python3 "$here/check_reclaim.py" "$lab" ext4 btrfs xfs
