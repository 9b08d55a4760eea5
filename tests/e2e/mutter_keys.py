#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A keyboard for a headless mutter session, through mutter's remote-desktop interface on the
session bus (org.gnome.Mutter.RemoteDesktop): what a remote-desktop client types.

Prints "ready" once the keyboard exists, then reads one line at a time from standard input: key
presses separated by spaces, each a keysym name or a "+"-joined combination ("1", "Tab",
"super+Up"); it presses them in order and prints "done". The session ends with standard input.
The session bus must stay connected for as long as the keyboard is used, hence one process.
"""

import sys
import time

import dbus

BUS_NAME = "org.gnome.Mutter.RemoteDesktop"
# X keysyms of the keys the runs use; a single character stands for itself.
KEYSYMS = {"Tab": 0xFF09, "Return": 0xFF0D, "space": 0x20, "Up": 0xFF52, "Down": 0xFF54,
           "super": 0xFFEB, "alt": 0xFFE9, "shift": 0xFFE1, "ctrl": 0xFFE3, "F4": 0xFFC1,
           "F10": 0xFFC7}
DELAY = 0.03  # between key events, as a person's typing leaves them


def keysym(name):
    return KEYSYMS[name] if name in KEYSYMS else ord(name)


def main():
    bus = dbus.SessionBus()
    desktop = dbus.Interface(bus.get_object(BUS_NAME, "/org/gnome/Mutter/RemoteDesktop"),
                             "org.gnome.Mutter.RemoteDesktop")
    session = dbus.Interface(bus.get_object(BUS_NAME, desktop.CreateSession()),
                             "org.gnome.Mutter.RemoteDesktop.Session")
    session.Start()

    def send(symbol, pressed):
        session.NotifyKeyboardKeysym(dbus.UInt32(symbol), pressed)
        time.sleep(DELAY)

    print("ready", flush=True)
    for line in sys.stdin:
        for combination in line.split():
            symbols = [keysym(part) for part in combination.split("+")]
            for symbol in symbols:
                send(symbol, True)
            for symbol in reversed(symbols):
                send(symbol, False)
        print("done", flush=True)
    session.Stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
