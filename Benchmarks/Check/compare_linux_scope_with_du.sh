#!/usr/bin/env bash
# Compares the Linux profile's default check (`lumidor report --profile linux --json`, no --root:
# the default locations below $HOME and below $LUMIDOR_SYSTEM_ROOT, "/" when unset) with GNU
# `du -s -x` over the same folders: those the report lists as its roots that exist as folders (not
# links, which a check never follows), leaving out any that lies inside another. The two alternate
# so that both see the same cache state; prints the median times and their ratio, the peak
# resident memory of each, the byte totals and their ratios, and what each could not read.
#
# Not a test: the figures depend on the machine, its contents and who runs it. Run it as root to
# compare whole trees, and as an unprivileged user to compare how both get on with what they may
# not read, for example:
#   runuser -u nobody -- env HOME="$(mktemp -d)" Benchmarks/Check/compare_linux_scope_with_du.sh LUMIDOR
#
# Usage: Benchmarks/Check/compare_linux_scope_with_du.sh LUMIDOR_BINARY [RUNS]
#   RUNS defaults to 5.
#
# Where the totals differ: du counts each folder's and each link's own blocks and size, a check
# gives folders no bytes of their own and passes links over. The last line takes those out of du's
# totals (found by one more walk with find). Folders that change while it runs (a compiler cache,
# logs) make the totals differ a little more.
set -euo pipefail

binary=${1:?usage: compare_linux_scope_with_du.sh LUMIDOR_BINARY [RUNS]}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One check first: it lists the roots, gives the byte totals and warms the cache.
"$binary" report --json --profile linux >"$work/report.json" 2>/dev/null || true

mapfile -t roots < <(python3 - "$work/report.json" <<'PYTHON'
import json
import os
import sys

listed = [root["path"] for root in json.load(open(sys.argv[1]))["scan"]["summary"]["roots"]]
existing = sorted({os.path.normpath(path) for path in listed
                   if os.path.isdir(path) and not os.path.islink(path)})
kept = [path for path in existing
        if not any(path != other and path.startswith(other.rstrip("/") + "/") for other in existing)]
print("%d" % len(listed))
for path in kept:
    print(path)
PYTHON
)
listed=${roots[0]}
roots=("${roots[@]:1}")
if ((${#roots[@]} == 0)); then
    echo "none of the $listed default locations exists here" >&2
    exit 1
fi

du -s -x -B1 "${roots[@]}" >"$work/du.out" 2>"$work/du.err" || true
du -s -x -B1 --apparent-size "${roots[@]}" >"$work/du-apparent.out" 2>/dev/null || true
# What du counts and a check does not: the folders' own blocks and sizes, and the links' (one line
# each: allocated bytes, apparent bytes).
find "${roots[@]}" -xdev \( -type d -o -type l \) -printf '%b %s\n' 2>/dev/null |
    awk '{b += $1 * 512; s += $2} END {printf "%.0f %.0f\n", b, s}' >"$work/not-files.out" || true

measure() { # prints "seconds peak_kb"; the command's own failures do not count
    local figures
    figures=$(mktemp)
    /usr/bin/time -o "$figures" -f '%e %M' "$@" >/dev/null 2>/dev/null || true
    tail -n 1 "$figures"
    rm -f "$figures"
}

lumidor_times=() du_times=() lumidor_mem=() du_mem=()
for ((i = 0; i < runs; i++)); do
    read -r t m < <(measure "$binary" report --json --profile linux)
    lumidor_times+=("$t") lumidor_mem+=("$m")
    read -r t m < <(measure du -s -x "${roots[@]}")
    du_times+=("$t") du_mem+=("$m")
done

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
max() { printf '%s\n' "$@" | sort -g | tail -n 1; }
sum() { awk '{s += $1} END {printf "%.0f", s}' "$1"; }

lt=$(median "${lumidor_times[@]}")
dt=$(median "${du_times[@]}")
du_bytes=$(sum "$work/du.out")
du_apparent=$(sum "$work/du-apparent.out")
du_errors=$(wc -l <"$work/du.err")
read -r other_bytes other_apparent <"$work/not-files.out"
read -r measured logical files folders issues partial < <(python3 - "$work/report.json" <<'PYTHON'
import json
import sys

report = json.load(open(sys.argv[1]))
scan = report["scan"]
summary = scan["summary"]
print(scan["measuredBytes"], scan["logicalBytes"], summary["filesObserved"], summary["directoriesObserved"],
      summary["issueCount"], "partial" if report["isPartial"] else "complete")
PYTHON
)

echo "user $(id -un), HOME=$HOME, LUMIDOR_SYSTEM_ROOT=${LUMIDOR_SYSTEM_ROOT:-/}"
echo "roots: ${#roots[@]} of the $listed default locations (existing folders, none inside another):"
printf '  %s\n' "${roots[@]}"
echo "$runs alternating runs, warm cache"
echo "lumidor report --profile linux --json: median ${lt} s, peak RSS $(max "${lumidor_mem[@]}") KB;" \
    "$measured bytes allocated, $logical bytes apparent; $files files, $folders folders; $issues issues ($partial)"
echo "du -s -x:                              median ${dt} s, peak RSS $(max "${du_mem[@]}") KB;" \
    "$du_bytes bytes allocated, $du_apparent bytes apparent; $du_errors error lines"
awk -v a="$lt" -v b="$dt" 'BEGIN { printf "ratio of times lumidor/du: %.2f\n", (b > 0 ? a / b : 0) }'
awk -v a="$measured" -v b="$du_bytes" -v c="$logical" -v d="$du_apparent" \
    'BEGIN { printf "ratio of bytes lumidor/du: allocated %.4f, apparent %.4f\n", (b > 0 ? a / b : 0), (d > 0 ? c / d : 0) }'
awk -v a="$measured" -v b="$((du_bytes - other_bytes))" -v c="$logical" -v d="$((du_apparent - other_apparent))" \
    -v ob="$other_bytes" -v oa="$other_apparent" \
    'BEGIN { printf "without what du counts for folders and links (%.0f allocated, %.0f apparent): allocated %.4f, apparent %.4f\n",
             ob, oa, (b > 0 ? a / b : 0), (d > 0 ? c / d : 0) }'
