#!/usr/bin/env bash
# Compares `lumidor report --profile linux --whole-volume` (the Linux profile's check, then the
# rest of each disk holding a checked place) with GNU `du -s -x` of the disk that holds "/" (or
# of MOUNT_POINT). The two alternate after one warm-up run of each, so that both see a warm cache;
# prints the median times and their ratio, the peak resident memory of each, and the used space
# each accounts for. Target: a ratio of at most 0.6.
#
# Not a test: the figures depend on the machine and what it holds. Run it as root to compare the
# whole disk (an ordinary user meets folders neither may read).
#
# Usage: Benchmarks/Check/compare_whole_volume_with_du.sh LUMIDOR_BINARY [RUNS] [MOUNT_POINT]
#   RUNS defaults to 5, MOUNT_POINT to /.
set -euo pipefail

binary=${1:?usage: compare_whole_volume_with_du.sh LUMIDOR_BINARY [RUNS] [MOUNT_POINT]}
runs=${2:-5}
mount_point=${3:-/}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() { "$binary" report --profile linux --whole-volume --no-history --json "$@"; }

measure() { # prints "seconds peak_kb"; the command's own failures do not count
    /usr/bin/time -o "$work/figures" -f '%e %M' "$@" >"$work/out" 2>/dev/null || true
    tail -n 1 "$work/figures"
}

# Warm-up, and the account the check gives.
check >"$work/report.json" 2>/dev/null || true
du -s -x -B1 "$mount_point" >"$work/du.out" 2>/dev/null || true

lumidor_times=() du_times=() lumidor_mem=() du_mem=()
for ((i = 0; i < runs; i++)); do
    read -r t m < <(measure "$binary" report --profile linux --whole-volume --no-history --json)
    lumidor_times+=("$t") lumidor_mem+=("$m")
    read -r t m < <(measure du -s -x "$mount_point")
    du_times+=("$t") du_mem+=("$m")
done

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
max() { printf '%s\n' "$@" | sort -g | tail -n 1; }

lt=$(median "${lumidor_times[@]}")
dt=$(median "${du_times[@]}")
echo "user $(id -un), HOME=$HOME; $runs alternating runs after a warm-up, warm cache"
echo "lumidor report --profile linux --whole-volume: median ${lt} s, peak RSS $(max "${lumidor_mem[@]}") KB"
echo "du -s -x $mount_point:                          median ${dt} s, peak RSS $(max "${du_mem[@]}") KB"
awk -v a="$lt" -v b="$dt" 'BEGIN { printf "ratio of times lumidor/du: %.2f (target at most 0.60)\n", (b > 0 ? a / b : 0) }'
python3 - "$work/report.json" "$mount_point" "$(cut -f1 "$work/du.out")" <<'PYTHON'
import json
import sys

report, mount_point, du_bytes = json.load(open(sys.argv[1])), sys.argv[2], int(sys.argv[3] or 0)
for account in report.get("volumeAccounts", []):
    if account["mountPoint"] != mount_point:
        continue
    causes = sum(cause["bytes"] or 0 for cause in account["causes"])
    told = account["foundBytes"] + causes
    print("used %d bytes (df); found %d, named causes and the rest %d, not accounted for %d; du -s -x %d"
          % (account["usedBytes"], account["foundBytes"], causes, account["unaccountedBytes"], du_bytes))
    print("found + causes + rest: %.4f of used; du: %.4f of used"
          % (told / account["usedBytes"], du_bytes / account["usedBytes"]))
PYTHON
