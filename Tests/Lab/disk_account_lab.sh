#!/usr/bin/env bash
# The file-system lab: real, small loop-mounted ext4 images with planted cases, checked by the real
# command line, as root and as an ordinary user (nobody). Everything it makes lives in its own
# temporary folder (/tmp/lumidor-lab.*) and is unmounted and detached on the way out, even when a
# case fails or the run is stopped; leftovers of a killed earlier run are cleared first.
# Usage (as root): Tests/Lab/disk_account_lab.sh path/to/lumidor
set -euo pipefail

lumidor=$(readlink -f "${1:?usage: disk_account_lab.sh LUMIDOR}")
here=$(cd "$(dirname "$0")" && pwd)
if [[ $(id -u) != 0 ]]; then
    echo "disk account lab: must run as root (it mounts loop images)" >&2
    exit 1
fi
for tool in mkfs.ext4 losetup mount umount setpriv python3; do
    command -v "$tool" >/dev/null || { echo "disk account lab: $tool is missing" >&2; exit 1; }
done

lab_prefix=/tmp/lumidor-lab
# shellcheck source=loop_images.sh
source "$here/loop_images.sh"

as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/nonexistent "$@"; }

report() { "$lumidor" report --profile linux --no-history --json --root "$1"; }

# Case 1: 80 MiB deleted but held open, 30 MiB hidden under a tmpfs.
make_image held 320
mkdir -p "$lab/held/data" "$lab/held/hid"
fill "$lab/held/data/kept" 5
fill "$lab/held/hid/under" 30
mount -t tmpfs -o size=1m lab-tmpfs "$lab/held/hid"
fill "$lab/held/big" 80
sleep 600 3<"$lab/held/big" &
holder=$!
holders+=("$holder")
# The child opens the file after it is started: remove it only once it is held.
for _ in $(seq 200); do
    [[ -e /proc/$holder/fd/3 ]] && break
    sleep 0.05
done
if [[ ! -e /proc/$holder/fd/3 ]]; then
    echo "disk account lab: the test process did not open the file to hold" >&2
    exit 1
fi
rm "$lab/held/big"
sync
report "$lab/held" >"$lab/held-root.json"
df -B1 --output=used "$lab/held" | tail -1 >"$lab/held-df"
as_nobody "$lumidor" report --profile linux --no-history --json --root "$lab/held" >"$lab/held-user.json"

# Case 2: a fresh empty image.
make_image empty 64
report "$lab/empty" >"$lab/empty-root.json"

# Case 3: other drives with trash. Root's own trash is .Trash-0.
make_image trash-own 64
mkdir -p "$lab/trash-own/.Trash-0/files" "$lab/trash-own/.Trash-0/info"
fill "$lab/trash-own/.Trash-0/files/a" 3
printf '[Trash Info]\nPath=/a\nDeletionDate=2024-05-06T07:08:09\n' >"$lab/trash-own/.Trash-0/info/a.trashinfo"
make_image trash-shared 64
mkdir -p "$lab/trash-shared/.Trash/0/files" "$lab/trash-shared/.Trash/0/info"
chmod 1777 "$lab/trash-shared/.Trash"
fill "$lab/trash-shared/.Trash/0/files/b" 2
make_image trash-link 64
mkdir -p "$lab/trash-link/elsewhere/0/files" "$lab/trash-link/.Trash-0/files"
chmod 1777 "$lab/trash-link/elsewhere"
fill "$lab/trash-link/elsewhere/0/files/ignored" 4
ln -s elsewhere "$lab/trash-link/.Trash"
fill "$lab/trash-link/.Trash-0/files/c" 1
make_image trash-other 64
mkdir -p "$lab/trash-other/.Trash-1234/files"
fill "$lab/trash-other/.Trash-1234/files/d" 2
chown -R 1234:1234 "$lab/trash-other/.Trash-1234"
chmod 0700 "$lab/trash-other/.Trash-1234"
report "$lab/empty" >"$lab/trash-root.json"
as_nobody "$lumidor" report --profile linux --no-history --json --root "$lab/empty" >"$lab/trash-user.json"

# Case 4: the rest of a drive, walked on request: a checked folder and folders beside it.
make_image whole 96
mkdir -p "$lab/whole/checked" "$lab/whole/beside/deeper" "$lab/whole/other"
fill "$lab/whole/checked/a" 4
fill "$lab/whole/beside/deeper/b" 6
fill "$lab/whole/other/c" 3
fill "$lab/whole/top" 1
sync
"$lumidor" report --profile linux --no-history --json --whole-volume --root "$lab/whole/checked" >"$lab/whole-root.json"
"$lumidor" report --profile linux --no-history --root "$lab/whole/checked" >"$lab/whole-offer.txt"

python3 "$here/check_disk_account.py" "$lab"
