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
    if (event->mimeData()->hasText() && textAreaRect().contains(event->position().toPoint()))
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
    if (!change.textChanged)
        return; // refused: the field stays as it was, selection included
    event->acceptProposedAction();
    finishChange(change);
} catch (...) {
    core::handOverException();
}
