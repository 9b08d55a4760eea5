#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Calls a screen reader makes, with every kind of argument, on the running program over AT-SPI
(pyatspi): the text, editable-text and value calls of a field and of the result box, at offsets,
points, lengths and values far outside what they hold. Each call must answer within a time limit
(a hang shows as the call timing out), and what it answers must stay within the text. Also checks
what each control says: the application's name, descriptions and labelled-by relations.

Run like atspi_probe.py, inside a throw-away session with the program running. Exits 0 when every
check passes, 1 otherwise.
"""

import math
import sys
import time

import pyatspi
from gi.repository import Atspi

from atspi_probe import APP_NAME, FIELDS, RESULT, Window, text_of

LIMIT = 2.0  # seconds a call may take here; any real answer takes milliseconds
LOW, HIGH = -2**31, 2**31 - 1
OFFSETS = (LOW, -2, -1, 0, 2, 5, 6, 12, 13, HIGH)
BOUNDARIES = {
    "char": pyatspi.TEXT_BOUNDARY_CHAR,
    "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
    "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
    "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
    "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
    "line end": pyatspi.TEXT_BOUNDARY_LINE_END,
}
DESCRIPTIONS = ("inches, 0 to 100", "inches, 0 to 100", "feet, 0 to 100")

failures = []
slowest = (0.0, "")
calls = 0


def check(condition, message):
    if not condition:
        failures.append(message)
        print(f"FAILED: {message}", flush=True)
    return condition


def call(what, function, *args):
    """One AT-SPI call, timed; a call that times out ends the run (the program hangs)."""
    global slowest, calls
    start = time.monotonic()
    try:
        result = function(*args)
    except Exception as error:  # GLib.Error: the call timed out or was refused
        elapsed = time.monotonic() - start
        if elapsed >= LIMIT * 0.9 or "Timeout" in str(error) or "NoReply" in str(error):
            raise SystemExit(f"FAILED: {what} did not answer in {LIMIT} s ({error})")
        result = error
    elapsed = time.monotonic() - start
    calls += 1
    slowest = max(slowest, (elapsed, what))
    return result


def sweep_units(name, node, full):
    """Every unit call at every offset: answers within the text, the text of its range."""
    text = node.queryText()
    readers = {"at": text.getTextAtOffset, "before": text.getTextBeforeOffset,
               "after": text.getTextAfterOffset}
    for side, reader in readers.items():
        for boundary, kind in BOUNDARIES.items():
            for offset in OFFSETS:
                what = f"{name}: text {side} offset {offset} by {boundary}"
                answer = call(what, reader, offset, kind)
                if isinstance(answer, Exception):
                    check(False, f"{what} failed: {answer}")
                    continue
                unit, start, end = answer
                if -1 <= offset <= len(full):
                    check(0 <= start <= end <= len(full) and unit == full[start:end],
                          f"{what} gave {unit!r} {start}..{end} in {full!r}")
                else:
                    check(unit == "", f"{what} gave {unit!r} for an offset outside {full!r}")


def sweep_extents(name, node, full):
    text = node.queryText()
    # The range's rectangle is that of its characters together.
    boxes = [text.getCharacterExtents(i, pyatspi.DESKTOP_COORDS) for i in range(len(full))]
    left, top = min(b[0] for b in boxes), min(b[1] for b in boxes)
    right, bottom = max(b[0] + b[2] for b in boxes), max(b[1] + b[3] for b in boxes)
    whole = call(f"{name}: range extents of the text", text.getRangeExtents, 0, len(full),
                 pyatspi.DESKTOP_COORDS)
    check(tuple(whole) == (left, top, right - left, bottom - top),
          f"{name}: the text's extents {tuple(whole)}, its characters' "
          f"{(left, top, right - left, bottom - top)}")
    for start, end in ((LOW, HIGH), (HIGH, LOW), (0, -1), (-1, HIGH)):
        call(f"{name}: range extents {start}..{end}", text.getRangeExtents, start, end,
             pyatspi.DESKTOP_COORDS)
    for offset in (LOW, -1, len(full) + 1, HIGH):
        call(f"{name}: character extents at {offset}", text.getCharacterExtents, offset,
             pyatspi.DESKTOP_COORDS)
    for x, y in ((LOW, LOW), (HIGH, HIGH), (LOW, HIGH), (-1, -1)):
        offset = call(f"{name}: offset at ({x}, {y})", text.getOffsetAtPoint, x, y,
                      pyatspi.DESKTOP_COORDS)
        check(offset == -1, f"{name}: the point ({x}, {y}) is offset {offset}, not -1")
    check(call(f"{name}: text {LOW}..{HIGH}", text.getText, LOW, HIGH) == full,
          f"{name}: the text {LOW}..{HIGH} is not the whole text")
    call(f"{name}: select {LOW}..{HIGH}", text.setSelection, 0, LOW, HIGH)
    selection = call(f"{name}: selection", text.getSelection, 0)
    check(tuple(selection) == (0, len(full)), f"{name}: selection {selection} after selecting "
          f"{LOW}..{HIGH} of {full!r}")
    call(f"{name}: caret to {HIGH}", text.setCaretOffset, HIGH)
    check(call(f"{name}: caret", lambda: text.caretOffset) == len(full),
          f"{name}: the caret is not at the end after moving it to {HIGH}")


def check_field_edits(field):
    editable = field.queryEditableText()
    editable.setTextContents("12345")
    call("field: insert '-' with length 2^31-1", editable.insertText, 0, "-", HIGH)
    check(text_of(field) == "-12345", f"inserting '-' gave {text_of(field)!r}")
    call(f"field: delete {HIGH}..{LOW}", editable.deleteText, HIGH, LOW)
    check(text_of(field) == "", f"deleting {HIGH}..{LOW} left {text_of(field)!r}")
    call(f"field: insert '7' at {HIGH}", editable.insertText, HIGH, "7", 1)
    check(text_of(field) == "7", f"inserting '7' at {HIGH} gave {text_of(field)!r}")


def check_values(field):
    value = field.queryValue()
    cases = ((2147483648.0, "100"), (-2147483649.0, "0"), (42.7, "43"), (250.0, "100"),
             (math.inf, "100"), (-math.inf, "0"), (1e300, "100"), (-1e300, "0"), (12.0, "12"),
             (math.nan, "12"))
    for number, shown in cases:
        call(f"field: value {number}", setattr, value, "currentValue", number)
        check(text_of(field) == shown, f"the value {number} shows {text_of(field)!r}, not "
              f"{shown!r}")


def check_labels(window):
    labels = {label.name: label for label in window.labels}
    for field, description in zip(window.fields + [window.result], DESCRIPTIONS + ("",)):
        check(field.description == description,
              f"{field.name!r} is described as {field.description!r}, not {description!r}")
        by = [target for relation in field.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
        check(by == [labels[field.name]], f"{field.name!r} is labelled by "
              f"{[t.name for t in by]}, not by its caption")


def main():
    Atspi.set_timeout(int(LIMIT * 1000), int(LIMIT * 1000))
    window = Window()
    check(window.frame.getApplication().name == APP_NAME, "the application's name")
    check_labels(window)
    field = window.fields[0]
    field.queryEditableText().setTextContents("12345")
    sweep_units("field", field, "12345")
    sweep_extents("field", field, "12345")
    word = field.queryText().getTextAtOffset(5, pyatspi.TEXT_BOUNDARY_WORD_START)
    check(tuple(word) == ("12345", 0, 5), f"the word at the end of '12345' is {word}")
    check_field_edits(field)
    check_values(field)

    for node in window.fields:
        node.queryValue().currentValue = 100
    window.button.queryAction().doAction(0)
    full = "83,333.33 BF"
    deadline = time.monotonic() + 10
    while text_of(window.result) != full and time.monotonic() < deadline:
        time.sleep(0.05)
    check(text_of(window.result) == full, f"the result box shows {text_of(window.result)!r}")
    sweep_units("result box", window.result, full)
    reader = window.result.queryText()
    for offset, kind, expected in ((12, pyatspi.TEXT_BOUNDARY_WORD_START, ("BF", 10, 12)),
                                   (9, pyatspi.TEXT_BOUNDARY_WORD_START, ("83,333.33 ", 0, 10)),
                                   (10, pyatspi.TEXT_BOUNDARY_WORD_END, (" BF", 9, 12)),
                                   (9, pyatspi.TEXT_BOUNDARY_WORD_END, ("83,333.33", 0, 9))):
        word = tuple(reader.getTextAtOffset(offset, kind))
        check(word == expected, f"the result's word at {offset} by {kind} is {word}, "
              f"not {expected}")
    sweep_extents("result box", window.result, full)
    call("result box: insert with length 2^31-1", window.result.queryEditableText().insertText,
         0, "x", HIGH)
    check(text_of(window.result) == "x" + full, f"the result box: {text_of(window.result)!r}")
    # The longest text the box takes: its extents once cost a measure of the text per character.
    window.result.queryEditableText().setTextContents("8" * 32767)
    call("result box: range extents of 32,767 characters", window.result.queryText()
         .getRangeExtents, 0, -1, pyatspi.DESKTOP_COORDS)

    print(f"hostile calls: {calls} calls, the slowest {slowest[0] * 1000:.1f} ms ({slowest[1]})",
          flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
