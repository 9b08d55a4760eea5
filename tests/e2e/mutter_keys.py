#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A keyboard for a headless mutter session, through mutter's remote-desktop interface on the
session bus (org.gnome.Mutter.RemoteDesktop): what a remote-desktop client types.

Prints "ready" once the keyboard exists, then reads one line at a time from standard input: key
presses separated by spaces, each a key's name or a "+"-joined combination ("1", "Tab",
"super+Up"); it presses them in order and prints "done". Keys go by their keycodes (a US
layout). The session ends with standard input; the session bus must stay connected for as long
as the keyboard is used, hence one process.
"""

import sys
import time

import dbus

BUS_NAME = "org.gnome.Mutter.RemoteDesktop"
# Linux input keycodes (linux/input-event-codes.h) of the keys the runs use.
KEYCODES = {"1": 2, "2": 3, "3": 4, "4": 5, "5": 6, "6": 7, "7": 8, "8": 9, "9": 10, "0": 11,
            "Tab": 15, "Return": 28, "space": 57, "Up": 103, "Down": 108, "super": 125,
            "alt": 56, "shift": 42, "ctrl": 29, "F4": 62, "F10": 68}
DELAY = 0.03  # between key events, as a person's typing leaves them


def main():
    bus = dbus.SessionBus()
    desktop = dbus.Interface(bus.get_object(BUS_NAME, "/org/gnome/Mutter/RemoteDesktop"),
                             "org.gnome.Mutter.RemoteDesktop")
    session = dbus.Interface(bus.get_object(BUS_NAME, desktop.CreateSession()),
                             "org.gnome.Mutter.RemoteDesktop.Session")
    session.Start()

    def send(code, pressed):
        session.NotifyKeyboardKeycode(dbus.UInt32(code), pressed)
        time.sleep(DELAY)

    print("ready", flush=True)
    for line in sys.stdin:
        for combination in line.split():
            codes = [KEYCODES[part] for part in combination.split("+")]
            for code in codes:
                send(code, True)
            for code in reversed(codes):
                send(code, False)
        print("done", flush=True)
    session.Stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
