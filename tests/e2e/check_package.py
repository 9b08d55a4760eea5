#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The Debian package, built, installed with apt-get, started from its desktop entry, closed,
and removed without a trace.

Installing a package changes the machine, so this runs only as root, in CI (CI=true) or when
asked with KELVARIN_E2E_PACKAGE=1, and never where a kelvarin package is installed already;
otherwise it reports itself skipped.

usage: check_package.py BUILD_DIR CPACK_COMMAND
"""

import glob
import os
import shlex
import subprocess
import sys
import tempfile
import shutil

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kelvarin_e2e import (APP_ID, INSTALLED_FILES, SKIP, Desktop, Failure, Kelvarin, check,
                          check_equal, log, main)
from kelvarin_identity import MAINTAINER, PACKAGE, VERSION


def run_command(argv, timeout=300, **kwargs):
    done = subprocess.run(argv, capture_output=True, text=True, timeout=timeout, **kwargs)
    if done.returncode != 0:
        raise Failure(f"{' '.join(argv)} exited with {done.returncode}:\n"
                      f"{done.stdout}{done.stderr}")
    return done.stdout


def apt_get(*args):
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    return run_command(["apt-get", "-y", "-o", "DPkg::Lock::Timeout=120", *args], env=env)


def package_status():
    done = subprocess.run(["dpkg-query", "-W", "-f=${Status}", PACKAGE], capture_output=True,
                          text=True)
    return done.stdout.strip() if done.returncode == 0 else "not known"


def build_package(build_dir, cpack, work):
    """Makes the package with cpack in the folder work; returns the path of the .deb."""
    run_command([cpack, "-G", "DEB", "-B", work,
                 "--config", os.path.join(build_dir, "CPackConfig.cmake")], cwd=work)
    arch = run_command(["dpkg", "--print-architecture"]).strip()
    debs = glob.glob(os.path.join(work, "*.deb"))
    check_equal([os.path.basename(d) for d in debs], [f"{PACKAGE}_{VERSION}_{arch}.deb"],
                "package file made by cpack")
    return debs[0]


def check_package_file(deb):
    """The control fields and the files of a built package; returns the fields."""
    fields = {name: run_command(["dpkg-deb", "-f", deb, name]).strip()
              for name in ("Package", "Version", "Architecture", "Section", "Maintainer",
                           "Depends", "Recommends", "Installed-Size", "Description")}
    for name, value in fields.items():
        log(f"{name}: {value}")
    check_equal(fields["Package"], PACKAGE, "Package")
    check_equal(fields["Version"], VERSION, "Version")
    check_equal(fields["Section"], "utils", "Section")
    check_equal(fields["Maintainer"], MAINTAINER, "Maintainer")
    depends = [d.strip().split()[0] for d in fields["Depends"].split(",")]
    for needed in ("fonts-liberation", "libqt6widgets6", "libqt6gui6", "libqt6core6", "libc6"):
        check(needed in depends, f"Depends lacks {needed}: {fields['Depends']}")
    check_equal(fields["Recommends"], "qt6-wayland", "Recommends (native Wayland sessions)")
    summary, *extended = fields["Description"].splitlines()
    check(summary.strip() and extended, f"no summary or no extended description: {extended}")
    long_lines = [line for line in extended if len(line) >= 80]
    check(not long_lines, f"description lines of 80 columns or more: {long_lines}")

    listing = run_command(["dpkg-deb", "-c", deb]).splitlines()
    files = sorted(line.split()[-1][len("./usr/"):] for line in listing if not line.startswith("d"))
    check_equal(files, INSTALLED_FILES, "files in the package under /usr")
    return fields


def exec_line_program():
    entry = f"/usr/share/applications/{APP_ID}.desktop"
    with open(entry) as f:
        exec_line = next(l.split("=", 1)[1].strip() for l in f if l.startswith("Exec="))
    argv = [a for a in shlex.split(exec_line) if not (len(a) == 2 and a.startswith("%"))]
    program = argv[0] if os.path.isabs(argv[0]) else os.path.join("/usr/bin", argv[0])
    log(f"Exec={exec_line} -> {program}")
    return program


def run():
    build_dir, cpack = sys.argv[1:3]
    asked = os.environ.get("KELVARIN_E2E_PACKAGE") == "1" or os.environ.get("CI") == "true"
    if os.geteuid() != 0 or not asked:
        log("skipped: installs a package; runs only as root, in CI or with KELVARIN_E2E_PACKAGE=1")
        return SKIP
    present = subprocess.run(["dpkg-query", "-W", "-f=${Status}", PACKAGE],
                             capture_output=True, text=True).stdout
    if "installed" in present.split():
        log(f"skipped: a {PACKAGE} package is installed on this machine already")
        return SKIP

    work = tempfile.mkdtemp(prefix="kelvarin-deb-")
    installed = False
    try:
        deb = build_package(build_dir, cpack, work)
        fields = check_package_file(deb)

        before = package_status()
        if before.startswith("install ok"):
            log(f"note: {PACKAGE} was already installed ({before}); it is replaced and removed")
        # Without the recommended qt6-wayland: the test leaves the machine as it found it.
        apt_get("install", "--no-install-recommends", deb)
        installed = True
        check_equal(package_status(), "install ok installed", "package status after install")
        owned = run_command(["dpkg", "-L", PACKAGE]).splitlines()
        owned_files = sorted(p for p in owned if os.path.isfile(p))
        check_equal(owned_files, sorted("/usr/" + f for f in INSTALLED_FILES),
                    "files the installed package owns")

        program = exec_line_program()
        check(program in owned_files, f"the desktop entry runs {program}, not the package's")
        with Desktop() as desktop:
            app = Kelvarin(desktop, program)
            log(f"{program} mapped window {app.window:#x}")
            check_equal(app.close_by_window_manager(), 0, "exit code after closing the window")

        apt_get("remove", PACKAGE)
        installed = False
        status = package_status()
        check(not status.startswith("install"), f"package status after removal: {status}")
        left = [p for p in owned_files if os.path.lexists(p)]
        check(not left, f"files left after removal: {left}")
        log(f"installed size {fields['Installed-Size']} KiB; installed, run and removed cleanly")
    finally:
        if installed:
            subprocess.run(["apt-get", "-y", "remove", PACKAGE], capture_output=True,
                           env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    main(run, seconds=500)
