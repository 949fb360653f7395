#!/usr/bin/env python3
"""Parses every C++ source of the project with clang 19 and LLVM's libc++ (-fsyntax-only), as a
Mac's toolchain would, Qt sources included (Debian's Qt 6 headers).

Usage: check_portable_syntax.py BUILD_DIR [PORTABLE_BUILD_DIR]

Each source is parsed with the include paths and definitions its target has in BUILD_DIR's
compile_commands.json (the normal gcc build: the Qt sources need its generated headers); a source
no target of that build compiles (the fuzz targets) is parsed with those of the window's library,
which see every module and Qt. Warnings are errors. Exits with 1 when any source fails. Sources
that PORTABLE_BUILD_DIR (a build with that very toolchain, such as the portable preset's) has
compiled are not parsed again.

Left out, with the reason:
  Sources/OrvikInfrastructure/macOS/*.cpp  call Apple's own interfaces (statfs with 64-bit
                                           counts, setiopolicy_np, O_SEARCH), which no header
                                           here declares; they are built only on macOS.
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys

COMPILER = "clang++-19"
EXCLUDED_FOLDERS = ("Sources/OrvikInfrastructure/macOS/",)
FALLBACK_SOURCE = "Sources/Lumidor/Presentation/Support.cpp"


def flags_of(command):
    """The include, definition and language flags of one compile command."""
    arguments = shlex.split(command)[1:]
    kept = []
    skip = False
    for argument in arguments:
        if skip:
            skip = False
            continue
        if argument in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if argument.startswith(("-O", "-g", "-M")) or argument.endswith(".cpp"):
            continue
        kept.append(argument)
    return kept


def main():
    build = sys.argv[1]
    jobs = os.cpu_count() or 2
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as database:
        entries = json.load(database)
    by_file = {os.path.relpath(entry["file"], root): entry for entry in entries}
    compiled = set()
    if len(sys.argv) > 2:
        with open(os.path.join(sys.argv[2], "compile_commands.json"), encoding="utf-8") as database:
            compiled = {os.path.relpath(entry["file"], root) for entry in json.load(database)}
    fallback = flags_of(by_file[FALLBACK_SOURCE]["command"])
    sources = subprocess.run(["git", "ls-files", "*.cpp"], cwd=root, check=True, capture_output=True,
                             text=True).stdout.split()
    sources = [source for source in sources if not source.startswith(EXCLUDED_FOLDERS) and source not in compiled]

    def parse(source):
        entry = by_file.get(source)
        flags = flags_of(entry["command"]) if entry else fallback
        command = [COMPILER, "-stdlib=libc++", "-std=c++20", "-fsyntax-only", "-Werror", *flags,
                   os.path.join(root, source)]
        result = subprocess.run(command, cwd=entry["directory"] if entry else build, capture_output=True,
                                text=True)
        return source, result.returncode, result.stderr

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for source, status, errors in pool.map(parse, sources):
            if status != 0:
                failed.append(source)
                print(errors, file=sys.stderr)
    print(f"{len(sources)} sources parsed with {COMPILER} and libc++ ({len(compiled)} compiled by the portable "
          f"build already), {len(failed)} failed")
    for source in failed:
        print(f"  failed: {source}", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
