#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The desktop entry and the AppStream metainfo pass their validators with no error and no
warning (hints, infos and pedantic notes are allowed), and agree with each other and with the
program: the launchable is the desktop entry, the binary is what Exec runs, the icon exists in
every size, the licence and the release are the project's.

usage: check_data_files.py BUILD_DATA_DIR SOURCE_DATA_DIR desktop|metainfo
(the desktop entry and the metainfo as CMake filled them in; the icon images from the source)
"""

import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kelvarin_e2e import (APP_ID, EXECUTABLE, ICON_SIZES, Failure, check, check_equal, log,
                          main, require_tools)
from kelvarin_identity import LICENSE, ORGANIZATION, RELEASE_DATE, VERSION


def validate(argv, bad_line):
    require_tools(argv[0])
    done = subprocess.run(argv, capture_output=True, text=True, timeout=60)
    output = (done.stdout + done.stderr).strip()
    log(f"$ {' '.join(argv)}  (exit {done.returncode})\n{output}")
    bad = [line for line in output.splitlines() if bad_line(line)]
    check(done.returncode == 0 and not bad,
          f"{argv[0]} reports problems:\n" + "\n".join(bad or [output]))


def desktop_entry(data_dir):
    with open(os.path.join(data_dir, f"{APP_ID}.desktop")) as f:
        lines = f.read().splitlines()
    check_equal(lines[0], "[Desktop Entry]", "first line of the desktop entry")
    return dict(line.split("=", 1) for line in lines[1:] if "=" in line)


def check_desktop(data_dir, source_dir):
    path = os.path.join(data_dir, f"{APP_ID}.desktop")
    validate(["desktop-file-validate", path],
             lambda line: re.search(r":\s*(error|warning):", line) is not None)
    entry = desktop_entry(data_dir)
    check_equal(entry.get("Exec", "").split()[0], EXECUTABLE, "the program that Exec runs")
    check_equal(entry.get("Icon"), APP_ID, "Icon")
    for pixels in ICON_SIZES:
        size = f"{pixels}x{pixels}"
        png = os.path.join(source_dir, "icons", f"kelvarin-{pixels}.png")
        check(os.path.isfile(png), f"no {size} icon: {png}")
        with open(png, "rb") as f:
            header = f.read(24)
        check(header[:8] == b"\x89PNG\r\n\x1a\n", f"{png} is not a PNG")
        width, height = int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")
        check_equal(f"{width}x{height}", size, f"pixel size of {png}")
    svg = os.path.join(source_dir, "icons", "kelvarin.svg")
    check(ElementTree.parse(svg).getroot().tag.endswith("svg"), f"{svg} is not an SVG image")


def check_metainfo(data_dir):
    path = os.path.join(data_dir, f"{APP_ID}.metainfo.xml")
    validate(["appstreamcli", "validate", "--no-net", "--no-color", path],
             lambda line: re.match(r"\s*[EW]:", line) is not None)
    root = ElementTree.parse(path).getroot()
    check_equal(root.findtext("id"), APP_ID, "component id")
    check_equal(root.findtext("launchable[@type='desktop-id']"), f"{APP_ID}.desktop",
                "launchable desktop-id")
    check_equal(root.findtext("provides/binary"), EXECUTABLE, "provided binary")
    check_equal(root.findtext("project_license"), LICENSE, "project licence")
    check_equal(root.findtext("metadata_license"), "CC0-1.0", "metadata licence")
    newest = root.find("releases/release")
    check(newest is not None, "no release")
    check_equal((newest.get("version"), newest.get("date")), (VERSION, RELEASE_DATE),
                "newest release (version, date)")
    check_equal(root.findtext("name"), desktop_entry(data_dir).get("Name"),
                "name against the desktop entry's Name")
    check_equal(root.findtext("developer_name"), ORGANIZATION,
                "developer_name (the only developer tag Debian 12's appstreamcli knows)")
    # No address that cannot be reached: a domain under .example never resolves.
    addresses = [e.text or "" for e in root.iter() if e.tag in ("url", "image")]
    check(not [a for a in addresses if ".example" in a], f"unreachable addresses: {addresses}")


def run():
    data_dir, source_dir, which = sys.argv[1:4]
    if which == "desktop":
        check_desktop(data_dir, source_dir)
    elif which == "metainfo":
        check_metainfo(data_dir)
    else:
        raise Failure(f"unknown file kind {which}")
    log(f"{which}: passed")


if __name__ == "__main__":
    main(run, seconds=100)
