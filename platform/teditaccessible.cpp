// SPDX-License-Identifier: MIT
#include "platform/teditaccessible.h"

#include "platform/tcontrols.h"

#include <algorithm>

TEditAccessible::TEditAccessible(TEdit *edit)
    : OneLineTextAccessible(edit, QAccessible::EditableText)
{
    // Registers the edit's text-change and Return signals, by their string signatures, as the
    // signals that control this interface.
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

void TEditAccessible::install()
{
    // The factory answers only for an object whose class name is TEdit and that casts to TEdit;
    // for anything else it returns null so Qt looks elsewhere.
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
    // The static_cast holds because install() builds this interface only for a TEdit.
    return static_cast<TEdit *>(widget());
}

void *TEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Both text interfaces are implemented by this object itself; any other interface type is
    // answered by QAccessibleWidget.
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
    // The Value role answers the edit's whole text; every other role, such as Name, comes from
    // QAccessibleWidget.
    if (t == QAccessible::Value)
        return edit()->text();
    return QAccessibleWidget::text(t);
}

QAccessible::State TEditAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    // The editable and readOnly flags are always opposite; every echo mode other than Normal is
    // reported as a password field.
    s.editable = !edit()->isReadOnly();
    s.readOnly = edit()->isReadOnly();
    s.selectableText = true;
    s.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
    return s;
}

void TEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // Only selection 0 exists. Any other index, or an edit with nothing selected, leaves both
    // offsets at 0.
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
    // The edit holds one selection, so adding a selection replaces it.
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
    // An end of -1 means the end of the text: on "abcdef", setSelection(0, 4, -1) gives end 6 and
    // length 2.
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

void TEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // Moving the caret to the end first and then to the start scrolls both into view, and leaves
    // the caret at the start.
    edit()->setCursorPosition(bounded(endIndex));
    edit()->setCursorPosition(bounded(startIndex));
}

QString TEditAccessible::lineText() const
{
    return edit()->text();
}

QRect TEditAccessible::localCharacterRect(int offset) const
{
    return edit()->characterRect(offset);
}

int TEditAccessible::positionAt(const QPoint &local) const
{
    return edit()->cursorPositionAt(local);
}

void TEditAccessible::deleteText(int startOffset, int endOffset)
{
    // Deleting is replacing the range with nothing.
    replaceText(startOffset, endOffset, QString());
}

void TEditAccessible::insertText(int offset, const QString &text)
{
    edit()->setCursorPosition(bounded(offset));
    edit()->insert(text);
}

void TEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // The offsets may come in either order: replaceText(5, 2, "x") replaces characters 2 to 5.
    const int start = bounded(std::min(startOffset, endOffset));
    const int end = bounded(std::max(startOffset, endOffset));
    edit()->setSelection(start, end - start);
    edit()->insert(text); // replaces the selection; nothing inserted deletes it
}
