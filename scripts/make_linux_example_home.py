#!/usr/bin/env python3
"""Builds a small Linux-shaped example machine: a home folder and a system tree, for trying the
Linux profile and for its end-to-end test.

    DIR/home    the home folder: caches, app data and settings, developer caches and toolchains,
                Python versions of pyenv, a Docker Desktop disk and a VirtualBox machine
    DIR/system  the system's own places: package caches and lists, the package database, logs
                with their rotated copies, login records, service data, kernel modules and boot
                files

Point the program at it with HOME=DIR/home LUMIDOR_SYSTEM_ROOT=DIR/system.

Every file holds real bytes of a fixed pattern, a few MB in all; where a large apparent size
matters (the virtual disks) the file is sparse, so its apparent size is large and only a few
written blocks take space. Sizes, contents and modification times are the same on every run, so
two runs give the same tree. Run again over an existing tree, it rewrites its own files in place
and leaves any others alone.

With --unreadable, DIR/system/var/lib/docker is left with mode 000 at the end, so a check cannot
read it. That only holds for a user without the power to read anything: run as root, the folder
keeps mode 000 but stays readable (root is not stopped by a folder's permission bits), and the
summary says so. Undo it with `chmod 0755 DIR/system/var/lib/docker` before removing the tree.

Usage: python3 scripts/make_linux_example_home.py [--unreadable] DIR
"""
import argparse
import os
import sys

KB = 1000
MB = 1000 * KB
GIB = 1024 * 1024 * 1024

# Monday 2024-06-03 09:00:00 UTC; each file is one hour older than the one written before it.
BASE_TIME = 1717405200

# (folder below home/ or system/, number of files, bytes per file, names): the names are a pattern
# with one %d or %x (the file's index, from 0), or a list of exactly that many names.
HOME = [
    (".cache/thumbnails/large", 12, 24 * KB, "%032x.png"),
    (".cache/thumbnails/normal", 20, 6 * KB, "%032x.png"),
    (".cache/pip/http-v2/a/3/f", 8, 20 * KB, "%040x.body"),
    (".cache/pip/wheels/7c/1e", 2, 60 * KB, "example_package_%d-1.0-py3-none-any.whl"),
    (".cache/quillnote/Cache_Data", 10, 30 * KB, "data_%d"),
    (".cache/skyatlas/tiles/12", 16, 8 * KB, "tile-%d.webp"),
    (".local/share/Trash/files", 3, 90 * KB, "old-draft-%d.pdf"),
    (".local/share/Trash/info", 3, 120, "old-draft-%d.pdf.trashinfo"),
    (".local/share/flatpak/repo/objects/4b", 6, 30 * KB, "%064x.filez"),
    (".local/share/quillnote/notebooks", 5, 40 * KB, "notebook-%d.db"),
    (".config/quillnote", 1, 3 * KB, ["settings.json"]),
    (".config/quillnote/extensions", 4, 15 * KB, "extension-%d.js"),
    (".npm/_cacache/content-v2/sha512/1f/9a", 14, 25 * KB, "%0124x"),
    (".npm/_cacache/index-v5/3c/7d", 6, 1 * KB, "%064x"),
    (".cargo/registry/cache/index.crates.io-6f17d22bba15001f", 8, 45 * KB, "example-crate-%d.0.0.crate"),
    (".cargo/registry/src/index.crates.io-6f17d22bba15001f/example-crate-0.0.0/src", 5, 12 * KB, "module_%d.rs"),
    (".rustup/toolchains/stable-x86_64-unknown-linux-gnu/lib", 4, 80 * KB, "librustc_part_%d.so"),
    (".rustup/toolchains/stable-x86_64-unknown-linux-gnu/bin", 2, 30 * KB, ["cargo", "rustc"]),
    (".rustup/toolchains/nightly-2024-05-01-x86_64-unknown-linux-gnu/lib", 3, 70 * KB, "librustc_part_%d.so"),
    ("VirtualBox VMs/Ubuntu 24.04", 1, 4 * KB, ["Ubuntu 24.04.vbox"]),
    (".pyenv/versions/3.11.7/lib/python3.11", 4, 75 * KB, "_module_%d.cpython-311-x86_64-linux-gnu.so"),
    (".pyenv/versions/3.11.7/bin", 1, 40 * KB, ["python3.11"]),
    (".pyenv/versions/3.12.1/bin", 1, 90 * KB, ["python3.12"]),
    (".pyenv/libexec", 1, 5 * KB, ["pyenv"]),
]

SYSTEM = [
    ("var/cache/apt/archives", 5, 60 * KB, "example-package-%d_1.0-1_amd64.deb"),
    ("var/cache/apt/archives", 1, 0, ["lock"]),
    ("var/cache/apt/archives/partial", 0, 0, []),
    ("var/cache/skyatlas", 3, 20 * KB, "index-%d.bin"),
    ("var/log/journal/0f3c8e5a9b2d4c6e8f1a3b5c7d9e1f20", 1, 200 * KB, ["system.journal"]),
    ("var/log/journal/0f3c8e5a9b2d4c6e8f1a3b5c7d9e1f20", 3, 120 * KB,
     "system@00061a2b3c4d5e6f-000000000000000%d.journal~"),
    ("var/log/journal/0f3c8e5a9b2d4c6e8f1a3b5c7d9e1f20", 1, 64 * KB, ["user-1000.journal"]),
    ("var/log", 2, 60 * KB, ["syslog", "syslog.1"]),
    ("var/log", 3, 15 * KB, ["syslog.2.gz", "syslog.3.gz", "syslog.4.gz"]),
    ("var/log/tidewatch", 2, 35 * KB, ["tidewatch.log", "tidewatch.log.1"]),
    ("var/log", 2, 25 * KB, ["dpkg.log", "dpkg.log.1"]),
    ("var/log", 1, 6 * KB, ["dpkg.log.2.gz"]),
    ("var/log", 3, 8 * KB, ["wtmp", "btmp", "btmp.1"]),
    ("var/lib/apt/lists", 2, 90 * KB, ["deb.debian.org_debian_dists_bookworm_main_binary-amd64_Packages",
                                        "deb.debian.org_debian_dists_bookworm_InRelease"]),
    ("var/lib/dpkg", 1, 70 * KB, ["status"]),
    ("var/lib/polkit-1", 1, 1 * KB, ["localauthority.conf"]),
    ("var/lib/flatpak/repo/objects/8e", 8, 30 * KB, "%064x.file"),
    ("var/lib/flatpak/app/org.example.Viewer/x86_64/stable/active/files/bin", 1, 90 * KB, ["viewer"]),
    ("var/lib/tidewatch/db", 4, 45 * KB, "shard-%d.sqlite"),
    ("var/lib/docker/overlay2/3f6a1c0d2b4e/diff/usr/bin", 3, 70 * KB, "program-%d"),
    ("var/lib/docker/image/overlay2/imagedb/content/sha256", 2, 4 * KB, "%064x"),
    ("usr/lib/modules/6.8.0-31-generic/kernel/drivers", 4, 55 * KB, "driver-%d.ko.zst"),
    ("usr/lib/modules/6.8.0-31-generic", 1, 30 * KB, ["modules.dep"]),
    ("usr/lib/modules/6.8.0-35-generic/kernel/drivers", 4, 57 * KB, "driver-%d.ko.zst"),
    ("usr/lib/modules/6.8.0-35-generic", 1, 31 * KB, ["modules.dep"]),
    ("boot", 2, 70 * KB, ["vmlinuz-6.8.0-31-generic", "vmlinuz-6.8.0-35-generic"]),
    ("boot", 2, 130 * KB, ["initrd.img-6.8.0-31-generic", "initrd.img-6.8.0-35-generic"]),
    ("boot", 1, 9 * KB, ["config-6.8.0-35-generic"]),
]

# Sparse files: (relative path, apparent size, [(offset, bytes written there)]).
SPARSE = [
    ("home/.docker/desktop/vms/0/data/Docker.raw", 64 * GIB, [(0, 128 * KB), (8 * GIB, 128 * KB)]),
    ("home/VirtualBox VMs/Ubuntu 24.04/Ubuntu 24.04.vdi", 20 * GIB, [(0, 64 * KB), (GIB, 64 * KB)]),
]

UNREADABLE = "system/var/lib/docker"

PATTERN = bytes(range(256)) * 4096  # 1 MiB of a fixed, not very compressible, pattern


def write_bytes(out, size):
    while size > 0:
        chunk = min(size, len(PATTERN))
        out.write(PATTERN[:chunk])
        size -= chunk


def file_names(names, count):
    if isinstance(names, list):
        assert len(names) == count, names
        return names
    return [names % index for index in range(count)]


class Builder:
    def __init__(self, root):
        self.root = root
        self.clock = BASE_TIME
        self.written = []  # (relative path, apparent bytes, written bytes)

    def stamp(self, path):
        os.utime(path, (self.clock, self.clock), follow_symlinks=False)
        self.clock -= 3600

    def regular(self, relative, size):
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            write_bytes(out, size)
        self.stamp(path)
        self.written.append((relative, size, size))

    def sparse(self, relative, apparent, extents):
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.truncate(apparent)
            for offset, size in extents:
                out.seek(offset)
                write_bytes(out, size)
        self.stamp(path)
        self.written.append((relative, apparent, sum(size for _, size in extents)))

    def stamp_folders(self):
        # Deepest first, so setting a folder's time is not undone by work inside it.
        folders = []
        for current, names, _ in os.walk(self.root):
            folders.extend(os.path.join(current, name) for name in names)
        for folder in sorted(folders, key=lambda path: path.count(os.sep), reverse=True):
            os.utime(folder, (BASE_TIME, BASE_TIME))
        os.utime(self.root, (BASE_TIME, BASE_TIME))


def human(size):
    for unit, factor in (("GiB", GIB), ("MB", MB), ("kB", KB)):
        if size >= factor:
            return "%.1f %s" % (size / factor, unit)
    return "%d B" % size


# How many components below home/ or system/ name a location in the summary, by the first one.
SUMMARY_DEPTH = {".cache": 2, ".local": 3, ".config": 2, ".cargo": 2, ".rustup": 2, ".docker": 2, ".pyenv": 2,
                 "VirtualBox VMs": 2, "var": 3, "usr": 4}


def print_summary(builder, root, unreadable):
    groups = {}
    for relative, apparent, written in builder.written:
        base, *parts = relative.split("/")
        depth = SUMMARY_DEPTH.get(parts[0], 1)
        key = "/".join([base] + parts[:min(depth, len(parts) - 1) or 1])
        count, total_apparent, total_written = groups.get(key, (0, 0, 0))
        groups[key] = (count + 1, total_apparent + apparent, total_written + written)
    print("Example Linux machine in %s" % root)
    print("  %-48s %6s %12s %12s" % ("location", "files", "apparent", "written"))
    for key in sorted(groups):
        count, apparent, written = groups[key]
        print("  %-48s %6d %12s %12s" % (key, count, human(apparent), human(written)))
    files = len(builder.written)
    apparent = sum(entry[1] for entry in builder.written)
    written = sum(entry[2] for entry in builder.written)
    print("  %-48s %6d %12s %12s" % ("total", files, human(apparent), human(written)))
    print("Use it with: HOME=%s LUMIDOR_SYSTEM_ROOT=%s" % (os.path.join(root, "home"), os.path.join(root, "system")))
    if unreadable:
        folder = os.path.join(root, UNREADABLE)
        if os.geteuid() == 0:
            print("%s has mode 000, but this runs as root, for whom it stays readable." % folder)
        else:
            print("%s has mode 000: a check run as this user cannot read it." % folder)
        print("Run `chmod 0755 %s` before removing the tree." % folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--unreadable", action="store_true",
                        help="leave system/var/lib/docker with mode 000 (readable all the same to root)")
    parser.add_argument("dir", help="the folder to build the machine in (made if missing)")
    arguments = parser.parse_args()

    root = os.path.abspath(arguments.dir)
    locked = os.path.join(root, UNREADABLE)
    if os.path.isdir(locked):
        os.chmod(locked, 0o755)  # an earlier --unreadable run
    builder = Builder(root)
    for base, layout in (("home", HOME), ("system", SYSTEM)):
        for folder, count, size, pattern in layout:
            os.makedirs(os.path.join(root, base, folder), exist_ok=True)
            for name in file_names(pattern, count):
                builder.regular(os.path.join(base, folder, name), size)
    for relative, apparent, extents in SPARSE:
        builder.sparse(relative, apparent, extents)
    builder.stamp_folders()
    if arguments.unreadable:
        os.chmod(locked, 0)
    print_summary(builder, root, arguments.unreadable)
    return 0


if __name__ == "__main__":
    sys.exit(main())
