#!/usr/bin/env python3
"""Checks the reports the disk account lab wrote (disk_account_lab.sh) against the planted cases."""
import json
import sys

MIB = 1024 * 1024
SLACK = 256 * 1024  # folders and file-system blocks around a planted file

lab = sys.argv[1]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def account(name, mount):
    with open(f"{lab}/{name}.json") as source:
        report = json.load(source)
    for entry in report["volumeAccounts"]:
        if entry["mountPoint"] == mount:
            return entry
    failures.append(f"{name}: no account for {mount}")
    return {"causes": [], "usedBytes": 0, "foundBytes": 0, "unaccountedBytes": 0}


def causes(entry, kind, path=None):
    return [c for c in entry["causes"] if c["kind"] == kind and (path is None or c["path"] == path)]


def near(value, expected, name):
    check(value is not None and abs(value - expected) <= SLACK, f"{name}: {value} is not about {expected}")


held = f"{lab}/held"
root = account("held-root", held)
df_used = int(open(f"{lab}/held-df").read())
check(abs(root["usedBytes"] - df_used) <= df_used / 100, f"used {root['usedBytes']} is not within 1 % of df's {df_used}")
deleted = causes(root, "deletedButOpen")
check(len(deleted) == 1 and "sleep (process" in deleted[0]["text"], f"deleted but open, as root: {deleted}")
if deleted:
    near(deleted[0]["bytes"], 80 * MIB, "the deleted file")
hidden = causes(root, "hiddenUnderMountPoint", f"{held}/hid")
check(len(hidden) == 1, f"hidden under the tmpfs, as root: {hidden}")
if hidden:
    near(hidden[0]["bytes"], 30 * MIB, "what lies under the tmpfs")
rest = root["usedBytes"] - root["foundBytes"]
sized = sum(c["bytes"] or 0 for c in root["causes"])
check(sized >= 0.95 * rest, f"as root the causes explain {sized} of {rest} (under 95 %)")
print(f"held image: used {root['usedBytes']} (df {df_used}), found {root['foundBytes']}, "
      f"the causes explain {100 * sized / max(rest, 1):.1f} % of the rest as root")

user = account("held-user", held)
check(any("lsof +L1" in (c["command"] or "") for c in causes(user, "deletedButOpen")),
      "as nobody the deleted files of other users are named with lsof")
hidden = causes(user, "hiddenUnderMountPoint", f"{held}/hid")
check(len(hidden) == 1 and hidden[0]["bytes"] is None and hidden[0]["command"], f"hidden, as nobody: {hidden}")
for cause in user["causes"]:
    check(cause["bytes"] is not None or cause["command"], f"as nobody, neither size nor command: {cause}")

empty = account("empty-root", f"{lab}/empty")
check(empty["causes"] == [], f"the fresh image has causes: {empty['causes']}")
check(empty["unaccountedBytes"] < max(empty["usedBytes"] / 100, MIB),
      f"the fresh image leaves {empty['unaccountedBytes']} of {empty['usedBytes']} unaccounted")

expected = {"trash-own": (".Trash-0", 3), "trash-shared": (".Trash/0", 2), "trash-link": (".Trash-0", 1),
            "trash-other": (".Trash-1234", 2)}
for drive, (folder, mib) in expected.items():
    entry = account("trash-root", f"{lab}/{drive}")
    found = causes(entry, "trash", f"{lab}/{drive}/{folder}")
    check(len(found) == 1, f"{drive}: trash {folder} as root: {entry['causes']}")
    if found:
        near(found[0]["bytes"], mib * MIB, f"{drive} trash")
    check(not any("elsewhere" in c["path"] for c in entry["causes"]), f"{drive}: a linked .Trash was followed")
own = causes(account("trash-root", f"{lab}/trash-own"), "trash")
check(bool(own) and "oldest deletion 2024-05-06" in own[0]["text"], f"the oldest deletion is not named: {own}")
other = causes(account("trash-user", f"{lab}/trash-other"), "trash", f"{lab}/trash-other/.Trash-1234")
check(len(other) == 1 and other[0]["bytes"] is None and "du -sh" in (other[0]["command"] or ""),
      f"another user's trash, as nobody: {other}")

whole = account("whole-root", f"{lab}/whole")
parts = {c["path"]: c["bytes"] for c in causes(whole, "elsewhere")}
near(parts.get(f"{lab}/whole/beside"), 6 * MIB, "the rest: beside")
near(parts.get(f"{lab}/whole/other"), 3 * MIB, "the rest: other")
near(parts.get(f"{lab}/whole/top"), 1 * MIB, "the rest: a file at the top")
check(f"{lab}/whole/checked" not in parts, "the checked folder is counted again in the rest")
total = whole["foundBytes"] + sum(c["bytes"] or 0 for c in whole["causes"]) + whole["unaccountedBytes"]
check(abs(total - whole["usedBytes"]) <= whole["usedBytes"] / 100,
      f"found + causes + rest + unaccounted = {total}, used {whole['usedBytes']}: not within 1 %")
print(f"whole image: used {whole['usedBytes']}, found {whole['foundBytes']}, the rest {sum(parts.values())}, "
      f"unaccounted {whole['unaccountedBytes']}")
offer = open(f"{lab}/whole-offer.txt").read()
check("--whole-volume" in offer, "without the walk the report does not offer --whole-volume")

if failures:
    print("disk account lab: FAILED", file=sys.stderr)
    for failure in failures:
        print("  " + failure, file=sys.stderr)
    sys.exit(1)
print("disk account lab: every case holds")
