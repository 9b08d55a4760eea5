#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""`cmake --install` into an empty prefix puts exactly the program, its desktop entry, its
metainfo, its theme icons, its manual page, copyright file and changelog there, each a copy of
its source (the build tree's filled-in files, gzipped where Debian wants it), the program
executable and without a run path of its own.

usage: check_install_tree.py BUILD_DIR SOURCE_DIR
"""

import filecmp
import gzip
import os
import shutil
import stat
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kelvarin_e2e import EXECUTABLE, INSTALLED_FILES, check, check_equal, log, main


def files_under(root):
    found = []
    for top, _dirs, names in os.walk(root):
        found += [os.path.relpath(os.path.join(top, n), root) for n in names]
    return sorted(found)


def source_of(relative, source_dir, build_dir):
    """The file an installed one is a copy of (for a .gz file: what it compresses)."""
    if relative.startswith("share/icons/"):
        size = relative.split("/")[3]  # "48x48" or "scalable"
        image = "kelvarin.svg" if size == "scalable" else f"kelvarin-{size.split('x')[0]}.png"
        return os.path.join(source_dir, "data", "icons", image)
    name = os.path.basename(relative)
    return os.path.join(build_dir, "data", name[:-len(".gz")] if name.endswith(".gz") else name)


def same_content(installed, source):
    if installed.endswith(".gz"):
        with gzip.open(installed, "rb") as f, open(source, "rb") as g:
            return f.read() == g.read()
    return filecmp.cmp(installed, source, shallow=False)


def run():
    build_dir, source_dir = sys.argv[1:3]
    prefix = tempfile.mkdtemp(prefix="kelvarin-install-")
    try:
        done = subprocess.run([os.environ.get("CMAKE_COMMAND", "cmake"), "--install", build_dir,
                               "--prefix", prefix], capture_output=True, text=True, timeout=120)
        log(done.stdout + done.stderr)
        check_equal(done.returncode, 0, "cmake --install exit code")

        installed = files_under(prefix)
        extra = sorted(set(installed) - set(INSTALLED_FILES))
        missing = sorted(set(INSTALLED_FILES) - set(installed))
        check(not extra and not missing,
              f"install tree differs: missing {missing}, not expected {extra}")

        program = os.path.join(prefix, "bin", EXECUTABLE)
        mode = os.stat(program).st_mode
        check(stat.S_ISREG(mode) and mode & stat.S_IXUSR and mode & stat.S_IXOTH,
              f"{program} is not an executable file (mode {oct(mode)})")
        if shutil.which("readelf"):
            dynamic = subprocess.run(["readelf", "-d", program], capture_output=True, text=True,
                                     timeout=60).stdout
            paths = [line for line in dynamic.splitlines() if "RPATH" in line or "RUNPATH" in line]
            check(not paths, "the installed program keeps a run path:\n" + "\n".join(paths))
        for relative in INSTALLED_FILES:
            if relative.startswith("share/"):
                source = source_of(relative, source_dir, build_dir)
                check(same_content(os.path.join(prefix, relative), source),
                      f"{relative} is not a copy of {source}")
        log(f"{len(installed)} files installed, as expected")
    finally:
        shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    main(run, seconds=100)
