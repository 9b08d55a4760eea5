// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace core {

// The units a screen reader reads a one-line text by. A word or sentence unit runs from one
// boundary of its kind to the next: from a start to the next start (the word and the spaces
// after it), or from an end to the next end (the spaces before a word and the word).
enum class TextUnit {
    Character,     // one user-perceived character
    WordStart,     // words as they begin
    WordEnd,       // words as they end
    SentenceStart, // sentences as they begin
    SentenceEnd,   // sentences as they end
    Line,          // the whole line
};

// Which unit a request means: the one at the offset, the one before it or the one after it.
enum class TextSide { Before, At, After };

// A range of UTF-16 offsets, start <= end.
struct TextRange {
    qsizetype start = 0;
    qsizetype end = 0;

    friend bool operator==(const TextRange &, const TextRange &) = default;
};

// The unit of `text` at, before or after `offset`, as the AT-SPI text interface defines it:
//  - at: the unit containing the offset. A start unit runs from the boundary at or before the
//    offset to the next boundary after it; an end unit from the boundary before the offset to the
//    boundary at or after it. The text's start (start units) and end (end units) count as
//    boundaries, so every offset lies in a unit; at the text's end a start unit is the last one
//    (a character: empty).
//  - before / after: the unit ending where the unit at the offset starts / starting where it ends;
//    empty at the text's start / end.
// None when the offset lies outside 0..text.size(). The time is linear in the text's length.
std::optional<TextRange> textUnitRange(QStringView text, qsizetype offset, TextUnit unit,
                                       TextSide side);

// The same as read by an accessibility interface: the unit's text, with its offsets in *start
// and *end. The offset -1 means the text's end; another offset outside the text gives no text
// and -1 for both offsets.
QString textUnitText(const QString &text, int offset, TextUnit unit, TextSide side, int *start,
                     int *end);

// The text from `start` to `end` as an accessibility interface reads it: an end below 0 or past
// the text means the text's end, and the start is kept within 0..end.
QString textBetween(const QString &text, int start, int end);

} // namespace core
