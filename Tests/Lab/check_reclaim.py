#!/usr/bin/env python3
"""Checks what removing each item really gave back (reclaim_lab.sh) against the reported ranges."""
import json
import sys

MIB = 1024 * 1024
SLACK = MIB  # metadata: folders, inodes, the file system's own trees

lab = sys.argv[1]
images = sys.argv[2:]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def kinds(reclaimable):
    return {reason["kind"] for reason in reclaimable["reasons"]}


# What each case must say, beyond lying in its range: (at least, at most) in MiB where the case
# fixes them, and the reasons it must give.
EXPECTED = {
    "plain": ((3, 3), set()),
    "sparse": ((1, 1), set()),
    "links-both": ((2, 2), {"hardLinksInside"}),
    "link-one": ((0, 2), {"hardLinksElsewhere"}),
    "store": ((0, 4), {"hardLinksElsewhere"}),
    "project": ((0, 4), {"hardLinksElsewhere"}),
    "reflink-pair": ((0, 4), {"sharedExtents"}),
    "reflink-a": ((0, 4), {"sharedExtents"}),
    "reflink-b": ((0, 4), {"sharedExtents"}),
    "snapshotted": ((0, 4), {"sharedExtents", "snapshot"}),
    "compressed": (None, {"compressed"}),
}

for image in images:
    with open(f"{lab}/{image}.json") as source:
        report = json.load(source)
    freed = {}
    with open(f"{lab}/{image}.freed") as source:
        for line in source:
            name, value = line.rstrip("\n").split("\t")
            freed[name] = int(value)
    items = {}
    for category in report["categories"]:
        for item in category["items"]:
            items[item["technicalPaths"][0].rsplit("/", 1)[-1]] = item
    check(set(items) == set(freed) - {"*"}, f"{image}: items {sorted(items)} but removed {sorted(freed)}")

    for name, item in sorted(items.items()):
        where = f"{image}/{name}"
        reclaimable = item["reclaimable"]
        low, high = reclaimable["atLeastBytes"], reclaimable["atMostBytes"]
        measured = item["measuredBytes"]
        gone = freed.get(name)
        print(f"  {where:<22} measured {measured / MIB:6.2f} MiB, range {low / MIB:6.2f}..{high / MIB:6.2f}, "
              f"removal freed {(gone or 0) / MIB:6.2f}  {','.join(sorted(kinds(reclaimable)))}")
        check(0 <= low <= high <= measured, f"{where}: range {low}..{high} outside 0..{measured}")
        check(gone is not None and low - SLACK <= gone <= high + SLACK,
              f"{where}: removal freed {gone}, outside {low}..{high} (±1 MiB)")
        if not reclaimable["reasons"]:
            check(low == high == measured, f"{where}: no reasons, yet {low}..{high} is not {measured}")
        bounds, reasons = EXPECTED.get(name, (None, set()))
        if bounds is not None:
            check(abs(low - bounds[0] * MIB) <= SLACK and abs(high - bounds[1] * MIB) <= SLACK,
                  f"{where}: range {low}..{high}, expected about {bounds[0]}..{bounds[1]} MiB")
        check(reasons <= kinds(reclaimable), f"{where}: reasons {sorted(kinds(reclaimable))} lack {sorted(reasons)}")
        if not reasons:
            check(gone is not None and abs(gone - measured) <= SLACK,
                  f"{where}: nothing shared, yet removal freed {gone} of {measured}")
        if "compressed" in reasons:
            for reason in reclaimable["reasons"]:
                if reason["kind"] == "compressed":
                    check(reason["text"] == "compressed: uses less than measured" and reason["command"],
                          f"{where}: compressed reason {reason}")
            check(gone is not None and gone < measured / 2, f"{where}: compressed, yet removal freed {gone}")

    # All items at once: the report's range, and that of each category (here there is one).
    everything = freed.get("*")
    ranges = [("report", report["reclaimable"])]
    if len(report["categories"]) == 1:
        ranges.append(("category", report["categories"][0]["reclaimable"]))
    for label, reclaimable in ranges:
        low, high = reclaimable["atLeastBytes"], reclaimable["atMostBytes"]
        print(f"  {image + '/' + label:<22} range {low / MIB:6.2f}..{high / MIB:6.2f}, "
              f"removing all items freed {(everything or 0) / MIB:6.2f}")
        check(everything is not None and low - SLACK <= everything <= high + SLACK,
              f"{image}/{label}: removing everything freed {everything}, outside {low}..{high} (±1 MiB)")

    with open(f"{lab}/{image}.txt") as source:
        text = source.read()
    check("Comes back if removed: at least" in text, f"{image}: the text report says nothing of the ranges")

if failures:
    print("removal lab failed:", file=sys.stderr)
    for failure in failures:
        print(f"  {failure}", file=sys.stderr)
    sys.exit(1)
print(f"removal lab: {len(images)} file systems, every removal inside its range")
