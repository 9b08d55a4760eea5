// SPDX-License-Identifier: MIT
#include "platform/teditaccessible.h"

#include "core/textunits.h"
#include "platform/tcontrols.h"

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
    default: // a line, a paragraph, the whole text: one line
        return core::TextUnit::Line;
    }
}

} // namespace

TEditAccessible::TEditAccessible(TEdit *edit) : QAccessibleWidget(edit, QAccessible::EditableText)
{
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

void TEditAccessible::install()
{
    QAccessible::installFactory(
        [](const QString &className, QObject *object) -> QAccessibleInterface * {
            if (className == QLatin1String("TEdit"))
                if (auto *edit = qobject_cast<TEdit *>(object))
                    return new TEditAccessible(edit);
            return nullptr;
        });
}

TEdit *TEditAccessible::edit() const
{
    return static_cast<TEdit *>(widget());
}

int TEditAccessible::bounded(int offset) const
{
    return std::clamp(offset, 0, characterCount());
}

void *TEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    switch (type) {
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface *>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface *>(this);
    default:
        return QAccessibleWidget::interface_cast(type);
    }
}

QString TEditAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return edit()->text();
    return QAccessibleWidget::text(t);
}

QAccessible::State TEditAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !edit()->isReadOnly();
    s.readOnly = edit()->isReadOnly();
    s.selectableText = true;
    s.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
    return s;
}

void TEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && edit()->hasSelectedText()) {
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
}

int TEditAccessible::selectionCount() const
{
    return edit()->hasSelectedText() ? 1 : 0;
}

void TEditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void TEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        edit()->deselect();
}

void TEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int start = bounded(startOffset);
    const int end = endOffset == -1 ? characterCount() : bounded(endOffset);
    edit()->setSelection(start, end - start); // a negative length selects backwards
}

int TEditAccessible::cursorPosition() const
{
    return edit()->cursorPosition();
}

void TEditAccessible::setCursorPosition(int position)
{
    edit()->setCursorPosition(bounded(position));
}

QString TEditAccessible::text(int startOffset, int endOffset) const
{
    return core::textBetween(edit()->text(), startOffset, endOffset);
}

int TEditAccessible::characterCount() const
{
    return int(edit()->text().size());
}

QRect TEditAccessible::characterRect(int offset) const
{
    if (offset < 0 || offset > characterCount()) // at the end: the caret's column
        return QRect();
    const QRect local = edit()->characterRect(offset);
    return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
}

int TEditAccessible::offsetAtPoint(const QPoint &point) const
{
    // Any point on the screen, or far off it: only one on the box is a position in its text.
    const QPoint origin = edit()->mapToGlobal(QPoint(0, 0));
    const qint64 x = qint64(point.x()) - origin.x();
    const qint64 y = qint64(point.y()) - origin.y();
    if (x < 0 || y < 0 || x >= edit()->width() || y >= edit()->height())
        return -1;
    return edit()->cursorPositionAt(QPoint(int(x), int(y)));
}

void TEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    edit()->setCursorPosition(bounded(endIndex));
    edit()->setCursorPosition(bounded(startIndex));
}

QString TEditAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

QString TEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int *startOffset, int *endOffset) const
{
    return core::textUnitText(edit()->text(), offset, textUnitOf(boundaryType),
                              core::TextSide::Before, startOffset, endOffset);
}

QString TEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int *startOffset, int *endOffset) const
{
    return core::textUnitText(edit()->text(), offset, textUnitOf(boundaryType),
                              core::TextSide::After, startOffset, endOffset);
}

QString TEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                      int *startOffset, int *endOffset) const
{
    return core::textUnitText(edit()->text(), offset, textUnitOf(boundaryType), core::TextSide::At,
                              startOffset, endOffset);
}

void TEditAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void TEditAccessible::insertText(int offset, const QString &text)
{
    edit()->setCursorPosition(bounded(offset));
    edit()->insert(text);
}

void TEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    const int start = bounded(std::min(startOffset, endOffset));
    const int end = bounded(std::max(startOffset, endOffset));
    edit()->setSelection(start, end - start);
    edit()->insert(text); // replaces the selection; nothing inserted deletes it
}
