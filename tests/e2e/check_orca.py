#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The program with Orca, the screen reader: what a blind user hears. Orca runs on a throw-away
desktop with the accessibility bus and a working speech back-end (speech-dispatcher with
espeak-ng, its sound going to libao's null driver), and writes every utterance to its debug file
as "SPEECH OUTPUT: '...'"; the rows type on the real keyboard and wait for what Orca says.

usage: check_orca.py KELVARIN_BINARY ROW
rows:
  calculate    the window opens (Orca names it, and the focused field with its value); 100, Tab,
               100, Tab, 100, Tab, Space: the result is spoken without any further key
  result-box   Shift+Tab from the first field reaches the result box, and Orca reads its text
  key-latency  how long a typed digit takes to reach the field while Orca runs, and without it
               (printed, not judged: Qt waits for the screen reader's answer to every key)
"""

import os
import re
import shutil
import statistics
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kelvarin_e2e import Desktop, Failure, Kelvarin, check, log, main, poll, require_tools

ACCESSIBLE = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"}
# Orca as /usr/bin/orca runs it, with its debug file written line by line: Orca leaves it to
# Python's buffer, which holds the last utterances back until more follow.
LINE_BUFFERED_ORCA = """
import builtins, runpy, sys
log = sys.argv[sys.argv.index("--debug-file") + 1]
plain_open = builtins.open
def open(file, mode="r", buffering=-1, *args, **kwargs):
    if file == log and "w" in mode:
        buffering = 1
    return plain_open(file, mode, buffering, *args, **kwargs)
builtins.open = open
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'\s*\{'established'")


class Orca:
    """Orca on the desktop, speaking through speech-dispatcher into no sound device."""

    def __init__(self, desktop):
        self.desktop = desktop
        config = os.path.join(desktop.env["XDG_CONFIG_HOME"], "speech-dispatcher")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "speechd.conf"), "w") as f:
            f.write('AudioOutputMethod "libao"\n'
                    'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                    'DefaultModule espeak-ng\n'
                    f'LogDir "{desktop.dir}"\n')
        with open(os.path.join(desktop.env["HOME"], ".libao"), "w") as f:
            f.write("default_driver=null\n")  # libao's own driver that plays nothing
        self.log_path = os.path.join(desktop.dir, "orca-debug.log")
        preferences = os.path.join(desktop.dir, "orca-preferences")
        os.makedirs(preferences)
        self.process = desktop.spawn(["/usr/bin/python3", "-c", LINE_BUFFERED_ORCA, "-u",
                                      preferences, "--debug-file", self.log_path],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait_for("Screen reader on.", 0, timeout=30)

    def utterances(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return [m.group(1) for m in map(UTTERANCE.search, f) if m]
        except FileNotFoundError:
            return []

    def wait_for(self, text, since, timeout=10):
        """Waits until Orca says something containing text, after its first `since` utterances;
        returns the number of utterances up to and including it."""
        def said():
            spoken = self.utterances()
            return next((i + 1 for i in range(since, len(spoken)) if text in spoken[i]), None)
        try:
            return poll(f"Orca to say {text!r}", said, timeout=timeout)
        except Failure:
            # Orca's whole log (the events it got, what it made of them) kept for a look.
            kept = os.path.abspath(os.path.join("artifacts", "orca-debug-failed.log"))
            os.makedirs(os.path.dirname(kept), exist_ok=True)
            shutil.copyfile(self.log_path, kept)
            raise Failure(f"Orca did not say {text!r}; it said: {self.utterances()[since:]} "
                          f"(Orca's log: {kept})")

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def start(desktop, binary):
    orca = Orca(desktop)
    app = Kelvarin(desktop, os.path.abspath(binary), locale="en_US.UTF-8", env=ACCESSIBLE)
    app.activate()
    heard = orca.wait_for("Kelvarin frame", 0)
    heard = orca.wait_for("Thickness in nches 0 spin button", heard)
    return orca, app, heard


def calculate(orca, app, heard, values):
    """Types the values into the fields, Tab after each, and presses the button with Space once
    Orca has announced it; returns the number of utterances before the Space."""
    names = ("Width in inches", "Length in feet", "Calculate Board Foot push button")
    for value, next_name in zip(values, names):
        app.type(value)
        app.key("Tab")
        heard = orca.wait_for(next_name, heard)
    app.key("space")
    return heard


def row_calculate(orca, app, heard):
    before = calculate(orca, app, heard, ("100", "100", "100"))
    orca.wait_for("83,333.33 BF", before)
    log(f"Orca after Space: {orca.utterances()[before:]}")


def row_result_box(orca, app, heard):
    heard = orca.wait_for("6.67 BF", calculate(orca, app, heard, ("2", "4", "10")))
    app.key("Tab", "Tab")  # the result box, then the first field
    heard = orca.wait_for("Thickness in nches", heard)
    app.key("shift+Tab")
    heard = orca.wait_for("Board Foot text", heard)
    spoken = orca.utterances()[heard - 1:]
    poll("Orca to read the result box's text", lambda: any(
        "6.67 BF" in u for u in orca.utterances()[heard - 1:]), timeout=10)
    log(f"Orca on Shift+Tab: {orca.utterances()[heard - 1:] or spoken}")


def key_latencies(app, count=20):
    """Milliseconds from the moment xdotool has sent a key press (it returns once the X server
    has it) until the field's text has the digit, read over AT-SPI every millisecond."""
    import pyatspi  # after the desktop's variables are in this process's environment

    desktop = pyatspi.Registry.getDesktop(0)
    program = next(a for a in desktop if a is not None and a.name == "Kelvarin")
    frame = next(w for w in program if w is not None)
    field = next(n for n in frame if n is not None and n.name == "Thickness in nches"
                 and n.getRole() == pyatspi.ROLE_SPIN_BUTTON)
    text = field.queryText()
    app.key("ctrl+a", "BackSpace")
    poll("the field emptied", lambda: text.getText(0, -1) == "")
    times = []
    for i in range(count):
        expected = "1" * (i + 1)
        subprocess.run(["xdotool", "key", "1"], env=app.env, check=True)
        sent = time.monotonic()
        while text.getText(0, -1) != expected:
            if time.monotonic() - sent > 5:
                raise Failure(f"the digit {i + 1} did not reach the field in 5 s")
            time.sleep(0.001)
        times.append((time.monotonic() - sent) * 1000)
    app.key("ctrl+a", "BackSpace")
    return times


def row_key_latency(orca, app, heard):
    for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
        os.environ[name] = app.env[name]
    with_orca = key_latencies(app)
    orca.stop()
    time.sleep(1)  # the registry notices that no one listens to keys any more
    without = key_latencies(app)
    median_with, median_without = statistics.median(with_orca), statistics.median(without)
    log(f"key sent to digit in the field, median of {len(with_orca)} (max): "
        f"{median_with:.1f} ms ({max(with_orca):.1f}) with Orca, "
        f"{median_without:.1f} ms ({max(without):.1f}) without; "
        f"ratio {median_with / median_without:.2f}")


ROWS = {"calculate": row_calculate, "result-box": row_result_box,
        "key-latency": row_key_latency}


def run():
    binary, row = sys.argv[1:3]
    require_tools("/usr/bin/orca", "speech-dispatcher", "/usr/bin/python3")
    with Desktop(accessibility=True) as desktop:
        orca, app, heard = start(desktop, binary)
        ROWS[row](orca, app, heard)
        check(app.process.poll() is None, "the program ended while Orca ran")
    log(f"orca.{row}: passed")
    return 0


if __name__ == "__main__":
    main(run, seconds=100)
