#!/usr/bin/python3
"""Uses the running program the way a screen reader does, over AT-SPI (pyatspi).

Run by check_accessibility.py inside its throw-away desktop, with the desktop's session bus;
the program must already be running with its accessibility bridge on. Exits 0 when every check
passes, 1 otherwise.
"""

import sys

import pyatspi

from kelvarin_e2e import Failure, poll

APP_NAME = "kelvarin"
FRAME_NAME = "Kelvarin"
FIELDS = ("Thickness in nches", "Width in inches", "Length in feet")
BUTTON = "Calculate Board Foot"
RESULT = "Board Foot"

# How each case sets the fields, the values, and what the result box then shows.
CASES = [
    ("Value.currentValue", (100, 100, 100), "83,333.33 BF"),
    ("EditableText.setTextContents", (2, 4, 10), "6.67 BF"),
]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print(f"FAILED: {message}", flush=True)
    return condition


def wait_for(what, probe, timeout=20.0):
    try:
        return poll(what, probe, timeout)
    except Failure as failure:
        raise SystemExit(f"FAILED: {failure}")


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def text_of(node):
    return node.queryText().getText(0, -1)


def find_application():
    desktop = pyatspi.Registry.getDesktop(0)
    return next((a for a in desktop if a is not None and a.name == APP_NAME), None)


def main():
    app = wait_for(f"the application {APP_NAME!r} on the accessibility bus", find_application)
    print(f"application {app.name!r}, toolkit {app.get_toolkit_name()!r}", flush=True)

    windows = [c for c in app if c is not None]
    print("top-level: " + ", ".join(f"{w.getRoleName()} {w.name!r}" for w in windows))
    frame = next((w for w in windows if w.name == FRAME_NAME), None)
    if frame is None:
        raise SystemExit(f"FAILED: no top-level object named {FRAME_NAME!r}")
    check(frame.getRole() == pyatspi.ROLE_FRAME,
          f"the window {FRAME_NAME!r} has the role {frame.getRoleName()!r}, not 'frame'")

    everything = list(descendants(frame))
    for node in everything:
        print(f"  {node.getRoleName()}: {node.name!r}")

    def named(name, role):
        matches = [n for n in everything if n.name == name and n.getRole() == role]
        if len(matches) != 1:
            seen = [n.getRoleName() for n in everything if n.name == name]
            raise SystemExit(f"FAILED: expected one {pyatspi.Atspi.Role.get_name(role)} named "
                             f"{name!r}; objects with that name: {seen}")
        return matches[0]

    fields = [named(n, pyatspi.ROLE_SPIN_BUTTON) for n in FIELDS]
    button = named(BUTTON, pyatspi.ROLE_PUSH_BUTTON)
    result = named(RESULT, pyatspi.ROLE_TEXT)

    check(fields[0].getState().contains(pyatspi.STATE_FOCUSED),
          f"{FIELDS[0]!r} does not have the focus when the window opens")
    for field in fields:
        value = field.queryValue()
        check((value.minimumValue, value.maximumValue) == (0, 100),
              f"{field.name!r}: range {value.minimumValue}..{value.maximumValue}, not 0..100")

    actions = button.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    print(f"button actions: {names}")
    check(actions.nActions > 0, "the button offers no action")

    for how, values, expected in CASES:
        for field, v in zip(fields, values):
            if how.startswith("Value"):
                field.queryValue().currentValue = v
            else:
                field.queryEditableText().setTextContents(str(v))
            check(text_of(field) == str(v),
                  f"{how}: {field.name!r} shows {text_of(field)!r} after setting {v}")
        actions.doAction(0)
        try:
            wait_for(f"the result {expected!r}", lambda: text_of(result) == expected, 10)
        except SystemExit:
            pass
        shown = text_of(result)
        check(shown == expected, f"{how}: {values} gave {shown!r}, expected {expected!r}")
        print(f"{how}: {values} -> {shown!r}", flush=True)

    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
