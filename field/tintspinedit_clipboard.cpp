// SPDX-License-Identifier: MIT
// The clipboard and drops: what is pasted or dropped is inserted whole, or not at all.

#include "field/tintspinedit.h"
#include "field/tintspinedit_internal.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>

void TIntSpinEdit::cut()
{
    if (!editor_.hasSelection())
        return;
    copy();
    finishChange(editor_.deleteSelection());
}

void TIntSpinEdit::copy() const
{
    if (editor_.hasSelection())
        QGuiApplication::clipboard()->setText(editor_.selectedText());
}

void TIntSpinEdit::paste()
{
    finishChange(editor_.insertText(QGuiApplication::clipboard()->text(), editMode()));
}

void TIntSpinEdit::dragEnterEvent(QDragEnterEvent *event)
try {
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
} catch (...) {
    core::handOverException();
}

void TIntSpinEdit::dragMoveEvent(QDragMoveEvent *event)
try {
    // Only where the text would be taken: the program it comes from learns so before the drop
    // (and a source that moves its text deletes it only when the field took it).
    const QPoint at = event->position().toPoint();
    if (event->mimeData()->hasText() && textAreaRect().contains(at) &&
        editor_.acceptsDrop(positionAt(at.x()), event->mimeData()->text(), editMode()))
        event->acceptProposedAction();
    else
        event->ignore();
} catch (...) {
    core::handOverException();
}

void TIntSpinEdit::dropEvent(QDropEvent *event)
try {
    const qsizetype position = positionAt(event->position().toPoint().x());
    const field::EditorChange change =
        editor_.dropText(position, event->mimeData()->text(), editMode());
    if (!change.textChanged) {
        // Refused: the field stays as it was, selection included, and the program the text
        // came from is told that nothing was taken.
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    finishChange(change);
} catch (...) {
    core::handOverException();
}
