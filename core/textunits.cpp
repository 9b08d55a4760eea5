// SPDX-License-Identifier: MIT
#include "core/textunits.h"

#include <algorithm>

#include <QTextBoundaryFinder>

namespace core {

namespace {

// The boundaries of one kind of unit in one text. Start units have a boundary at the text's
// start, end units one at its end; each walk below looks at each position once.
class Boundaries {
public:
    Boundaries(QStringView text, TextUnit unit)
        : finder_(finderType(unit), text), length_(text.size()), unit_(unit)
    {
    }

    // WordEnd and SentenceEnd units run from end to end; the other four kinds run from start to
    // start.
    bool isStartKind() const
    {
        return unit_ != TextUnit::WordEnd && unit_ != TextUnit::SentenceEnd;
    }

    // For Character, any grapheme boundary counts. Start kinds always count 0 and never the text's
    // length; end kinds the reverse. Line counts only 0, so its unit runs from 0 to the length.
    bool at(qsizetype position)
    {
        switch (unit_) {
        case TextUnit::Character:
            finder_.setPosition(position);
            return finder_.isAtBoundary();
        case TextUnit::WordStart:
        case TextUnit::SentenceStart:
            return position == 0 || (position < length_ && reasonsAt(position).testFlag(
                                                               QTextBoundaryFinder::StartOfItem));
        case TextUnit::WordEnd:
        case TextUnit::SentenceEnd:
            return position == length_ ||
                   (position > 0 && reasonsAt(position).testFlag(QTextBoundaryFinder::EndOfItem));
        case TextUnit::Line:
            return position == 0;
        }
        return false;
    }

    // The last boundary at or before `position` (0 when none).
    qsizetype atOrBefore(qsizetype position)
    {
        // Walks down one position at a time. Position 0 is never tested; it comes back as the
        // fallback.
        for (qsizetype p = position; p > 0; --p)
            if (at(p))
                return p;
        return 0;
    }

    // The first boundary after `position` (the text's length when none).
    qsizetype after(qsizetype position)
    {
        // The length is never tested here; it is returned as the fallback.
        for (qsizetype p = position + 1; p < length_; ++p)
            if (at(p))
                return p;
        return length_;
    }

    // Strictly before: the search starts one position lower.
    qsizetype before(qsizetype position) { return position > 0 ? atOrBefore(position - 1) : 0; }
    qsizetype atOrAfter(qsizetype position) { return at(position) ? position : after(position); }

private:
    // Character and Line both use graphemes, though Line's boundaries never consult the finder.
    static QTextBoundaryFinder::BoundaryType finderType(TextUnit unit)
    {
        switch (unit) {
        case TextUnit::WordStart:
        case TextUnit::WordEnd:
            return QTextBoundaryFinder::Word;
        case TextUnit::SentenceStart:
        case TextUnit::SentenceEnd:
            return QTextBoundaryFinder::Sentence;
        default:
            return QTextBoundaryFinder::Grapheme;
        }
    }

    // Reasons are read only at a boundary; elsewhere the set is empty, so no flag tests true.
    QTextBoundaryFinder::BoundaryReasons reasonsAt(qsizetype position)
    {
        finder_.setPosition(position);
        return finder_.isAtBoundary() ? finder_.boundaryReasons()
                                      : QTextBoundaryFinder::BoundaryReasons();
    }

    QTextBoundaryFinder finder_;
    qsizetype length_;
    TextUnit unit_;
};

} // namespace

// For "ab" and Character at offset 1, atOrBefore(1) is 1 and after(1) falls back to 2, so At gives
// "b". Before gives before(1) = 0 to 1, which is "a". After finds the unit ending at the length
// and gives the empty range 2..2.
std::optional<TextRange> textUnitRange(QStringView text, qsizetype offset, TextUnit unit,
                                       TextSide side)
{
    const qsizetype length = text.size();
    if (offset < 0 || offset > length)
        return std::nullopt;
    // One finder serves the whole request, including the Before and After searches.
    Boundaries boundaries(text, unit);
    TextRange unitAt;
    if (boundaries.isStartKind())
        unitAt = {boundaries.atOrBefore(offset), boundaries.after(offset)};
    else
        unitAt = {boundaries.before(offset), boundaries.atOrAfter(offset)};
    if (unitAt.end < unitAt.start) // a start unit at the text's end
        unitAt.end = unitAt.start;

    switch (side) {
    case TextSide::At:
        return unitAt;
    case TextSide::Before:
        if (unitAt.start == 0)
            return TextRange{0, 0};
        return TextRange{boundaries.before(unitAt.start), unitAt.start};
    case TextSide::After:
        if (unitAt.end == length)
            return TextRange{length, length};
        return TextRange{unitAt.end, boundaries.after(unitAt.end)};
    }
    return unitAt;
}

// start and end are written in every case, so both must point at valid ints.
QString textUnitText(const QString &text, int offset, TextUnit unit, TextSide side, int *start,
                     int *end)
{
    const auto range = textUnitRange(text, offset == -1 ? text.size() : offset, unit, side);
    *start = range ? int(range->start) : -1;
    *end = range ? int(range->end) : -1;
    return range ? text.mid(range->start, range->end - range->start) : QString();
}

// For "abc", start 5 with end -1 gives end 3, start 3 and no text. Start -2 with end 2 gives "ab".
QString textBetween(const QString &text, int start, int end)
{
    if (end < 0 || end > text.size())
        end = int(text.size());
    start = std::clamp(start, 0, end);
    return text.mid(start, end - start);
}

} // namespace core
