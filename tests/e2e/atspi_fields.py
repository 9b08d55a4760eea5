#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads (and optionally fills in) the program's window over AT-SPI, for the desktop runs.

Run inside a throw-away session with the session's bus, the program already running with its
accessibility bridge on. Prints, last, one line of JSON: the window's size, the three fields'
texts, the result box's text and which control has the focus (0 to 2 the fields, 3 the button,
4 the result box), after doing what the options ask.

usage: atspi_fields.py [--set T,W,L] [--press]
  --set T,W,L  puts the three values into the fields (EditableText, as a screen reader types)
  --press      presses "Calculate Board Foot" (its AT-SPI action) and waits for the result box
               to change
"""

import argparse
import json
import sys
import time

import pyatspi

from atspi_probe import Window, has_focus, text_of


def state(window):
    extents = window.frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    controls = window.fields + [window.button, window.result]
    return {"size": [extents.width, extents.height],
            "fields": [text_of(f) for f in window.fields],
            "result": text_of(window.result),
            "focus": next((i for i, c in enumerate(controls) if has_focus(c)), None)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--set")
    parser.add_argument("--press", action="store_true")
    args = parser.parse_args()
    window = Window()
    if args.set:
        for field, value in zip(window.fields, args.set.split(",")):
            field.queryEditableText().setTextContents(value)
    if args.press:
        before = text_of(window.result)
        window.button.queryAction().doAction(0)
        deadline = time.monotonic() + 10
        while text_of(window.result) == before and time.monotonic() < deadline:
            time.sleep(0.05)
    print(json.dumps(state(window)), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
