#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the seed corpus of the fuzz targets (fuzz/corpus/<target>/) from the worked examples.

usage: fuzz/seeds.py          (rewrites the seed files; the folders may hold other inputs too)

The byte layouts are those that fuzz/fuzzinput.h reads: little-endian integers, a character as
one ASCII byte or 0x80 followed by a UTF-16 code unit, a text as a length byte and characters.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def i32(v):
    return struct.pack("<i", v)


def char(c):
    return c.encode("ascii") if ord(c) < 0x80 else b"\x80" + struct.pack("<H", ord(c))


def text(s):
    units = s.encode("utf-16-le")
    chars = [chr(int.from_bytes(units[i:i + 2], "little")) for i in range(0, len(units), 2)]
    return bytes([len(chars)]) + b"".join(char(c) for c in chars)


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# --- reading a field's value: committed value, then the text (UTF-8, or UTF-16 code units) ---
FIELD_TEXTS = [("empty", "", 0), ("zero", "0", 0), ("leading-zeros", "007", 7),
               ("leading-zeros-other-commit", "007", 5), ("minus-zero", "-0", 0),
               ("over-max", "150", 0), ("negative", "-5", 0), ("lone-minus", "-", 0),
               ("empty-committed-12", "", 12), ("minus-inside", "5-3", 0), ("minus-late", "1-52", 0),
               ("int32-max", "2147483647", 0), ("int32-max-plus-1", "2147483648", 0),
               ("int32-min", "-2147483648", 0), ("int32-min-minus-1", "-2147483649", 0),
               ("low-bits-100", "4294967396", 100), ("past-64-bits", "99999999999999999999", 0),
               ("letter", "12a", 0)]
for name, value, committed in FIELD_TEXTS:
    write("fieldvalue", name, i32(committed) + b"\x00" + value.encode("utf-8"))
for name, value in [("arabic-indic-digits", "\u0661\u0662"), ("fullwidth-digits", "\uff11\uff12"),
                    ("lone-surrogate", "1\ud800")]:
    write("fieldvalue", name, i32(0) + b"\x01" + value.encode("utf-16-le", "surrogatepass"))

# --- the result text: three values, then which symbols are given, then the symbols ---
EXAMPLES = [(0, 0, 0), (1, 1, 1), (1, 6, 1), (1, 1, 11), (2, 6, 8), (1, 12, 1), (1, 1, 13),
            (2, 4, 10), (3, 5, 7), (10, 10, 12), (12, 12, 100), (99, 99, 99), (100, 100, 100),
            (1000, 1000, 12), (90, 97, 1697), (1000, 1000, 1000), (2147483647, 1, 1), (-1, 1, 1),
            (-1, -1, -1), (-2, 6, 8), (3, -5, 7), (-2, 1073741824, 1),
            (-2147483648, -2147483648, -2147483648), (2147483647, 2147483647, 2147483647)]
SYMBOLS = {"en": (".", ","), "de": (",", "."), "fr": (",", "\u202f"), "ch": (".", "\u2019"),
           "nogroup": (".", ""), "long": ("..", ",,"), "unread": (None, None)}
for t, w, l in EXAMPLES:
    for tag, (decimal, group) in SYMBOLS.items():
        if tag != "en" and (t, w, l) not in [(100, 100, 100), (90, 97, 1697), (1, 1, 1)]:
            continue
        present = (decimal is not None) | ((group is not None) << 1)
        data = i32(t) + i32(w) + i32(l) + bytes([present])
        data += (text(decimal) if decimal is not None else b"")
        data += (text(group) if group is not None else b"")
        name = "x".join(str(v).replace("-", "m") for v in (t, w, l))
        write("resulttext", f"{name}-{tag}", data)

# --- the field editor: one byte per operation, then the operation's own bytes ---
(TYPE, PASTE, BACKSPACE, DELETE, DELETE_SELECTION, UNDO, MOVE, SET_CARET, SELECT, SELECT_ALL,
 CLEAR_SELECTION, SWITCH_MODE, STEP, COMMIT) = range(14)
HOME, END = 4, 5


def typed(s):
    return b"".join(bytes([TYPE]) + char(c) for c in s)


def paste(s):
    return bytes([PASTE]) + text(s)


def step(amount, bounds=None):
    data = bytes([STEP]) + i32(amount)
    return data + (b"\x01" + i32(bounds[0]) + i32(bounds[1]) if bounds else b"\x00")


def move(where, extend=False):
    return bytes([MOVE, where | (8 if extend else 0)])


SA = bytes([SELECT_ALL])
EDITOR = {
    "type-over-selection": SA + typed("7"),
    "over-max-commits-100": SA + typed("150") + bytes([COMMIT]),
    "negative-commits-0": SA + typed("-5") + bytes([COMMIT]),
    "leading-zeros-commit": SA + typed("7") + bytes([COMMIT]) + SA + typed("007") + bytes([COMMIT]),
    "refused-characters": SA + typed("12") + typed("a +.,") + move(HOME) + typed("-") + typed("3"),
    "digit-before-minus": SA + typed("-5") + move(HOME) + typed("1"),
    "paste-letter-refused": SA + paste("12a"),
    "paste-minus-at-end": SA + typed("5") + move(END) + paste("-3"),
    "up-from-100": SA + typed("100") + step(1),
    "down-from-0": step(-1),
    "pageup-from-95": SA + typed("95") + step(10),
    "pagedown-from-7": SA + typed("7") + step(-10),
    "up-from-empty": SA + bytes([BACKSPACE]) + step(1),
    "up-from-minus-50": SA + typed("-50") + step(1) + bytes([COMMIT]),
    "undo-typing": SA + typed("12") + bytes([BACKSPACE, UNDO, UNDO, UNDO]),
    "undo-overwrite": SA + typed("123") + bytes([SWITCH_MODE]) + move(HOME) + typed("9")
    + bytes([DELETE, UNDO, UNDO, SWITCH_MODE, UNDO]),
    "undo-after-step": SA + typed("35") + move(HOME) + bytes([DELETE]) + step(-10, (-1000, 100))
    + bytes([UNDO]),
    "selection-moves": SA + typed("12345") + move(HOME) + move(1, True) + move(1, True)
    + bytes([DELETE_SELECTION, SET_CARET, 1]) + bytes([SELECT, 0, 1]) + bytes([CLEAR_SELECTION]),
    "extreme-steps": SA + typed("5") + step(2147483647, (-2147483648, 2147483647))
    + step(-2147483648, (-2147483648, 2147483647)) + step(-2147483648, (5, -5)),
}
for name, data in EDITOR.items():
    write("fieldeditor", name, data)

# --- the field's geometry: font (family, pixel size, bold, italic, underline), field size (width
# / 2, height), a text (repeated or not, then characters, then the repeated length), operations ---
CARET, SELECT_RANGE, REPLACE, WRITE, RESIZE, FONT, PAINT = range(7)


def u32(v):
    return struct.pack("<I", v)


def geometry_text(pattern, length=None):
    if length is None:
        return b"\x00" + text(pattern)
    return b"\x01" + text(pattern) + u32(length)


def at(position):
    return u32(position + 1)  # read back as position - 1


LIBERATION_12 = bytes([0, 12, 0, 0, 0]) + bytes([50, 21])
GEOMETRY = {
    "zero": LIBERATION_12 + geometry_text("0") + bytes([PAINT, CARET]) + at(1) + at(1),
    "ten-thousand-digits-backspace-at-end": LIBERATION_12 + geometry_text("1234567890", 10000)
    + bytes([CARET]) + at(10000) + at(10000) + bytes([PAINT, REPLACE]) + at(9999) + at(10000)
    + text("") + bytes([PAINT, CARET]) + at(0) + at(0),
    "million-digits-at-end": LIBERATION_12 + geometry_text("7", 1000000) + bytes([CARET])
    + at(1000000) + at(1000000) + bytes([PAINT, REPLACE]) + at(500000) + at(500000) + text("12"),
    "mixed-scripts": bytes([1, 16, 1, 1, 1, 60, 30]) + geometry_text("12e\u0301\u05d0\u05d13")
    + bytes([SELECT_RANGE]) + at(1) + at(5) + bytes([PAINT]),
    "combining-marks-long": LIBERATION_12 + geometry_text("e\u0301", 5000) + bytes([CARET])
    + at(4001) + at(4001) + bytes([PAINT, FONT, 2, 30, 0, 0, 0, RESIZE, 20, 40]),
}
for name, data in GEOMETRY.items():
    write("fieldgeometry", name, data)
# --- the accessible interfaces: on the field (1) or the text box (0), a text, a repeat byte,
# then calls: the call's byte, two positions, and what the call reads next (a boundary, a text,
# a value). Positions below 22 pick an edge: 0 -2^31, 3 -1, 4 0, 6 the text's length - 1, 7 its
# length, 8 its length + 1, 10 2^31-1.
(TEXT_AT, CHARACTER_RECT, OFFSET_AT_POINT, INSERT, DELETE_RANGE, REPLACE,
 SET_VALUE) = 1, 4, 5, 12, 13, 14, 15
WORD, SENTENCE = 1, 2
LOWEST, MINUS_ONE, ZERO, LENGTH, HIGHEST = 0, 3, 4, 7, 10
NAN, INFINITY, HUGE, PAST_32_BITS, FRACTION = 0, 1, 3, 5, 7


def on(field, content, repeats=0):
    return bytes([1 if field else 0]) + text(content) + bytes([repeats])


ACCESSIBILITY = {
    "word-at-the-end-of-a-field": on(True, "12345") + bytes([TEXT_AT, LENGTH, ZERO, WORD])
    + bytes([TEXT_AT, MINUS_ONE, ZERO, SENTENCE]),
    "word-at-the-end-of-the-result": on(False, "83,333.33 BF")
    + bytes([TEXT_AT, LENGTH, ZERO, WORD, TEXT_AT, MINUS_ONE, ZERO, SENTENCE]),
    "rectangles-and-points-far-off": on(True, "12345")
    + bytes([CHARACTER_RECT, LOWEST, ZERO, CHARACTER_RECT, HIGHEST, ZERO])
    + bytes([OFFSET_AT_POINT, LOWEST, HIGHEST, OFFSET_AT_POINT, HIGHEST, LOWEST]),
    "values-past-the-bounds": on(True, "12")
    + b"".join(bytes([SET_VALUE, ZERO, ZERO, v]) for v in (NAN, INFINITY, HUGE, PAST_32_BITS,
                                                            FRACTION)),
    "edits-far-outside": on(True, "12345") + bytes([INSERT, HIGHEST, ZERO]) + text("-")
    + bytes([DELETE_RANGE, HIGHEST, LOWEST, REPLACE, LOWEST, HIGHEST]) + text("9"),
    "long-result-text": on(False, "83,333.33 BF", 250)
    + bytes([TEXT_AT, LENGTH, ZERO, WORD, CHARACTER_RECT, LENGTH, ZERO]),
}
for name, data in ACCESSIBILITY.items():
    write("accessibility", name, data)
