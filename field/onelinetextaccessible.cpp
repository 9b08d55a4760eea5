// SPDX-License-Identifier: MIT
#include "field/onelinetextaccessible.h"

#include "core/textunits.h"

#include <QWidget>

#include <algorithm>

namespace {

// Qt's boundary types as units of a one-line text; a word or sentence runs from its start.
core::TextUnit textUnitOf(QAccessible::TextBoundaryType boundary)
{
    switch (boundary) {
    case QAccessible::CharBoundary:
        return core::TextUnit::Character;
    case QAccessible::WordBoundary:
        return core::TextUnit::WordStart;
    case QAccessible::SentenceBoundary:
        return core::TextUnit::SentenceStart;
    // Any boundary type other than the three above takes this branch, so each value Qt passes gets
    // a unit.
    default: // a line, a paragraph, the whole text: one line
        return core::TextUnit::Line;
    }
}

} // namespace

OneLineTextAccessible::OneLineTextAccessible(QWidget *widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role)
{
}

// Clamps against the current text's length: with a 5-character text, -3 gives 0 and 9 gives 5.
int OneLineTextAccessible::bounded(int offset) const
{
    return std::clamp(offset, 0, characterCount());
}

QString OneLineTextAccessible::text(int startOffset, int endOffset) const
{
    return core::textBetween(lineText(), startOffset, endOffset);
}

int OneLineTextAccessible::characterCount() const
{
    // lineText() is fetched anew on each call, so the count follows the control's text at the
    // moment of asking.
    return int(lineText().size());
}

QRect OneLineTextAccessible::characterRect(int offset) const
{
    // Any offset outside 0..length gets an empty QRect. The offset equal to the length is
    // accepted, as localCharacterRect answers it too.
    if (offset < 0 || offset > characterCount()) // at the end: the caret's column
        return QRect();
    const QRect local = localCharacterRect(offset);
    // Only the top-left corner is mapped to the screen; the size stays as the widget measured it.
    return QRect(widget()->mapToGlobal(local.topLeft()), local.size());
}

int OneLineTextAccessible::offsetAtPoint(const QPoint &point) const
{
    // Any point on the screen, or far off it: only one on the control is a position in its text.
    const QPoint origin = widget()->mapToGlobal(QPoint(0, 0));
    // The subtraction is done in 64 bits: a point far off the screen minus a negative origin can
    // pass the range of int. For example, x = INT_MAX with origin.x() = -100 is then refused below
    // instead of wrapping.
    const qint64 x = qint64(point.x()) - origin.x();
    const qint64 y = qint64(point.y()) - origin.y();
    // The right and bottom edges are outside: on a widget 100 pixels wide, x = 100 already gives
    // -1.
    if (x < 0 || y < 0 || x >= widget()->width() || y >= widget()->height())
        return -1;
    // The narrowing back to int cannot lose anything here, as x and y now lie within the widget's
    // size.
    return positionAt(QPoint(int(x), int(y)));
}

QString OneLineTextAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // No attributes are reported: the whole text counts as one run from 0 to its length, whatever
    // offset was asked.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

QString OneLineTextAccessible::textBeforeOffset(int offset,
                                                QAccessible::TextBoundaryType boundaryType,
                                                int *startOffset, int *endOffset) const
{
    // The three textXxxOffset calls differ only in the TextSide they hand to core::textUnitText.
    return core::textUnitText(lineText(), offset, textUnitOf(boundaryType), core::TextSide::Before,
                              startOffset, endOffset);
}

QString OneLineTextAccessible::textAfterOffset(int offset,
                                               QAccessible::TextBoundaryType boundaryType,
                                               int *startOffset, int *endOffset) const
{
    return core::textUnitText(lineText(), offset, textUnitOf(boundaryType), core::TextSide::After,
                              startOffset, endOffset);
}

QString OneLineTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int *startOffset, int *endOffset) const
{
    return core::textUnitText(lineText(), offset, textUnitOf(boundaryType), core::TextSide::At,
                              startOffset, endOffset);
}
