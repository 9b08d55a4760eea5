#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The real program started in unusual or broken environments, one row of the table per run.

usage: check_environments.py KELVARIN_BINARY ARTIFACTS_DIR ROW
       check_environments.py --list            (the names of the rows, one a line)

Each row starts the program on its own throw-away desktop with the row's environment (and
screen), types 12, 12 and 12 into the fields, presses the button from the keyboard, reads the
result box (144 BF) and closes the window through the window manager, which must end the program
with 0. Everything the program printed on stderr must be what the row records, line by line, and
at most one line of it may come from the program itself (they start with "kelvarin:").
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kelvarin_e2e import (FRAME_POSITION, Desktop, Failure, Kelvarin, check, check_equal, log,
                          main)

# The desktop's own per-user folders point into its HOME; rows about HOME drop them so the
# program falls back on HOME itself.
NO_XDG_HOMES = {"XDG_CONFIG_HOME": None, "XDG_CACHE_HOME": None, "XDG_DATA_HOME": None}

# The system's fonts without Liberation Sans, the window font's usual substitute.
FONTS_WITHOUT_LIBERATION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data",
                                        "fonts-without-liberation-sans.conf")


def read_only_home(desktop, env):
    """HOME is a folder nobody may write to. Root may write anywhere, so for root the folder
    is bind-mounted read-only in a mount namespace of the program's own."""
    home = os.path.join(desktop.dir, "read-only-home")
    os.makedirs(home)
    env["HOME"] = home
    if os.geteuid() != 0:
        os.chmod(home, 0o555)
        return ()
    return ("unshare", "--mount", "sh", "-c",
            'mount --bind -o ro "$HOME" "$HOME" && exec "$0" "$@"')


def missing_home(desktop, env):
    env["HOME"] = os.path.join(desktop.dir, "no-such-home")
    return ()


class Row:
    def __init__(self, env=None, prepare=None, screen="1280x1024x24", off_screen=False,
                 stderr=()):
        self.env = env or {}            # variables to set, or to remove (None)
        self.prepare = prepare          # prepare(desktop, env) -> command wrapping the program
        self.screen = screen            # Xvfb's screen: WIDTHxHEIGHTxDEPTH
        self.off_screen = off_screen    # the window reaches past the screen's right edge
        self.stderr = stderr            # the lines printed on stderr, as regular expressions


# What others print. Qt, when XDG_RUNTIME_DIR is unset (it then uses a folder of its own):
XDG_RUNTIME_WARNING = r"QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-\w+'"
# Qt's xkb input, when the locale has no compose table (an unknown locale has none):
NO_COMPOSE_TABLE = r"qt\.xkb\.compose: failed to create compose table"
# fontconfig, which takes LANG as the default language of its font matching:
FONTCONFIG_LANG = r"Fontconfig warning: ignoring garbage: not a valid language tag"

ROWS = {
    "lang-unset": Row(env={"LC_ALL": None, "LANG": None}),
    "lang-garbage": Row(env={"LC_ALL": None, "LANG": "garbage"},
                        stderr=[FONTCONFIG_LANG, NO_COMPOSE_TABLE]),
    "lc-all-nonexistent": Row(env={"LC_ALL": "xx_XX.UTF-8"}, stderr=[NO_COMPOSE_TABLE]),
    "home-unset": Row(env={"HOME": None, **NO_XDG_HOMES}),
    "home-nonexistent": Row(env=NO_XDG_HOMES, prepare=missing_home),
    "home-read-only": Row(env=NO_XDG_HOMES, prepare=read_only_home),
    "xdg-runtime-dir-unset": Row(env={"XDG_RUNTIME_DIR": None}, stderr=[XDG_RUNTIME_WARNING]),
    "no-liberation-sans": Row(env={"FONTCONFIG_FILE": FONTS_WITHOUT_LIBERATION}),
    # Left, Top are screen pixels at every scale factor.
    "scale-factor-1.5": Row(env={"QT_SCALE_FACTOR": "1.5"}),
    "depth-16": Row(screen="1280x1024x16"),
    "screen-640x480": Row(screen="640x480x24", off_screen=True),
}


def run_row(binary, artifacts, name):
    row = ROWS[name]
    shot = os.path.join(artifacts, f"failed-environment-{name}.png")
    if os.path.exists(shot):
        os.remove(shot)
    with Desktop(screen=row.screen, failure_shot=shot) as desktop:
        env = dict(row.env)
        wrapper = row.prepare(desktop, env) if row.prepare else ()
        app = Kelvarin(desktop, binary, env=env, wrapper=wrapper)
        app.activate()

        frame = desktop.frame_of(app.window)
        fx, fy, fw, fh = desktop.geometry(frame)
        log(f"{name}: frame {fw}x{fh} at ({fx},{fy}) on a {row.screen} screen")
        check_equal((fx, fy), FRAME_POSITION, "frame top-left corner on the screen")
        if row.off_screen:
            width = int(row.screen.split("x")[0])
            check(fx + fw > width, f"the window should reach past the right edge at {width}")

        # All from the keyboard, so it works wherever the window's parts are.
        app.enter(12, 12, 12)
        app.key("Tab", "space")  # to the button, and press it
        result = app.copy_selection([lambda: app.key("Tab")])  # the result box, all selected
        check_equal(result, "144 BF", "result for 12 x 12 x 12")

        code = app.close_by_window_manager()
        lines = app.stderr().splitlines()
        log(f"{name}: exit {code}, stderr {lines!r}")
        check_equal(code, 0, "exit code after closing the window")
        check(len(lines) == len(row.stderr)
              and all(re.fullmatch(p, l) for p, l in zip(row.stderr, lines)),
              f"stderr {lines!r} is not the recorded {list(row.stderr)!r}")
        ours = [l for l in lines if l.startswith("kelvarin:")]
        check(len(ours) <= 1, f"the program itself printed {len(ours)} lines")


def run():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(ROWS))
        return 0
    if len(sys.argv) != 4 or sys.argv[3] not in ROWS:
        print(__doc__, file=sys.stderr)
        return 2
    binary, artifacts, name = sys.argv[1:]
    run_row(os.path.abspath(binary), artifacts, name)
    log(f"{name}: passed")
    return 0


if __name__ == "__main__":
    main(run, seconds=100)
