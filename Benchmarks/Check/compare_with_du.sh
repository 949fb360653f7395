#!/usr/bin/env bash
# Compares one whole check (walk, classify, aggregate, JSON out) with GNU `du -s` on the same
# tree, alternating the two so that both see the same cache state, and prints the median times,
# their ratio and the peak resident memory of each.
#
# Usage: Benchmarks/Check/compare_with_du.sh LUMIDOR_BINARY [TREE] [RUNS] [ENTRIES]
#   TREE defaults to a generated tree in $TMPDIR; RUNS defaults to 5. A TREE that does not exist
#   yet is generated with ENTRIES entries (default 1,000,000); an existing generated tree is used
#   as it is, whatever its size.
set -euo pipefail

binary=${1:?usage: compare_with_du.sh LUMIDOR_BINARY [TREE] [RUNS]}
tree=${2:-${TMPDIR:-/tmp}/lumidor-bench-tree}
runs=${3:-5}
entries=${4:-1000000}
here=$(cd "$(dirname "$0")" && pwd)

if ! compgen -G "$tree/.lumidor-bench-*" >/dev/null; then
    python3 "$here/make_library_tree.py" "$tree" "$entries"
fi

measure() { # prints "seconds peak_kb"
    local figures
    figures=$(mktemp)
    /usr/bin/time -o "$figures" -f '%e %M' "$@" >/dev/null 2>/dev/null
    tail -n 1 "$figures"
    rm -f "$figures"
}

# Warm the cache once with each.
du -s "$tree" >/dev/null
"$binary" report --json --root "$tree" >/dev/null

lumidor_times=() du_times=() lumidor_mem=() du_mem=()
for ((i = 0; i < runs; i++)); do
    read -r t m < <(measure "$binary" report --json --root "$tree")
    lumidor_times+=("$t") lumidor_mem+=("$m")
    read -r t m < <(measure du -s "$tree")
    du_times+=("$t") du_mem+=("$m")
done

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
max() { printf '%s\n' "$@" | sort -g | tail -n 1; }

lt=$(median "${lumidor_times[@]}")
dt=$(median "${du_times[@]}")
entries=$(cat "$tree"/.lumidor-bench-* 2>/dev/null | head -n 1 || echo "?")
echo "tree: $tree ($entries entries), $runs alternating runs, warm cache"
echo "lumidor report --json: median ${lt} s, peak RSS $(max "${lumidor_mem[@]}") KB"
echo "du -s:                 median ${dt} s, peak RSS $(max "${du_mem[@]}") KB"
awk -v a="$lt" -v b="$dt" 'BEGIN { printf "ratio lumidor/du: %.2f\n", (b > 0 ? a / b : 0) }'
