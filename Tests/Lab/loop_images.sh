# Shared by the file-system labs (sourced, not run): a lab folder of its own under /tmp, loop-mounted
# images inside it, and a way out that unmounts and detaches everything the lab made, even when a
# case fails or the run is stopped. Leftovers of a killed earlier run of the same lab are cleared
# first. Set lab_prefix (for example /tmp/lumidor-lab) before sourcing.

# Unmounts everything mounted below a lab folder (deepest first), detaches its loop devices and
# removes it. Touches nothing outside that folder.
clear_lab() {
    local lab=$1
    local points
    points=$(awk -v lab="$lab/" '{ p = $5; gsub(/\\040/, " ", p); if (index(p "/", lab) == 1) print p }' \
        /proc/self/mountinfo | sort -r)
    while IFS= read -r point; do
        [[ -n $point ]] && umount -l "$point" 2>/dev/null || true
    done <<<"$points"
    losetup -a 2>/dev/null | awk -F'[()]' -v lab="$lab/" 'index($2, lab) == 1 { split($0, a, ":"); print a[1] }' |
        while IFS= read -r device; do losetup -d "$device" 2>/dev/null || true; done
    rm -rf --one-file-system "$lab"
}

for old in "$lab_prefix".*; do
    [[ -d $old ]] && clear_lab "$old"
done

lab=$(mktemp -d "$lab_prefix.XXXXXX")
holders=()
finish() {
    local status=$?
    for pid in "${holders[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    clear_lab "$lab"
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# Ordinary users have to reach the images and the program.
chmod 0755 "$lab"

# mount_image IMAGE POINT [OPTIONS]: mounts with -o loop (so that unmounting frees the loop device).
mount_image() {
    local image=$1 point=$2 options=${3:-}
    mkdir -p "$point"
    if ! mount -o "loop${options:+,$options}" "$image" "$point" 2>"$lab/mount.err"; then
        echo "file-system lab: loop mounting is impossible here: $(cat "$lab/mount.err")" >&2
        exit 1
    fi
}

# make_image NAME SIZE_MIB [TYPE]: an image of TYPE (ext4 unless told) mounted at $lab/NAME.
make_image() {
    local name=$1 size=$2 type=${3:-ext4}
    truncate -s "${size}M" "$lab/$name.img"
    case $type in
        ext4) mkfs.ext4 -q -F -m 5 "$lab/$name.img" ;;
        btrfs) mkfs.btrfs -q -f "$lab/$name.img" >/dev/null ;;
        xfs) mkfs.xfs -q -f -m reflink=1 "$lab/$name.img" ;;
    esac
    mount_image "$lab/$name.img" "$lab/$name"
    chmod 0755 "$lab/$name"
}

fill() { dd if=/dev/urandom of="$1" bs=1M count="$2" status=none; }
