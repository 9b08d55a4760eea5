// SPDX-License-Identifier: MIT
// The keyboard: stepping, caret movement, deleting, the clipboard keys, the shared insert mode
// and typing.

#include "field/tintspinedit.h"
#include "field/tintspinedit_internal.h"

#include <QKeyEvent>

namespace {

// Only the four keys that keyPressEvent sends here are mapped, and any other key gives End. Ctrl
// turns Left and Right into word moves, while Home and End ignore it.
field::CaretMove caretMoveFor(int key, bool ctrl)
{
    switch (key) {
    case Qt::Key_Left:
        return ctrl ? field::CaretMove::WordLeft : field::CaretMove::Left;
    case Qt::Key_Right:
        return ctrl ? field::CaretMove::WordRight : field::CaretMove::Right;
    case Qt::Key_Home:
        return field::CaretMove::Home;
    default:
        return field::CaretMove::End;
    }
}

} // namespace

void TIntSpinEdit::keyPressEvent(QKeyEvent *event)
try {
    // The keypad modifier is masked out so that keypad arrows, Insert and Delete act like the main
    // keys, and a bare keypad Insert still counts as having no modifiers.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    const field::EditMode mode = editMode();

    // Stepping, caret and deleting keys are handled before any typed text is looked at, so they
    // never insert characters.
    switch (event->key()) {
    case Qt::Key_Up:
        stepBy(lineSize_);
        return;
    case Qt::Key_Down:
        stepBy(-lineSize_);
        return;
    case Qt::Key_PageUp:
        stepBy(pageSize_);
        return;
    case Qt::Key_PageDown:
        stepBy(-pageSize_);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        finishChange(editor_.moveCaret(caretMoveFor(event->key(), ctrl), shift));
        return;
    case Qt::Key_Backspace:
        finishChange(editor_.deleteBackward());
        return;
    case Qt::Key_Delete:
        if (shift)
            cut();
        else
            finishChange(editor_.deleteForward());
        return;
    case Qt::Key_Insert:
        // Ctrl+Insert copies, Shift+Insert pastes, and Insert alone switches the mode shared by
        // every field. Other combinations change nothing.
        if (ctrl && !shift)
            copy();
        else if (shift && !ctrl)
            paste();
        else if (!mods)
            setEditMode(mode == field::EditMode::Insert ? field::EditMode::Overwrite
                                                        : field::EditMode::Insert);
        update();
        return;
    case Qt::Key_Escape:
        finishChange(editor_.clearSelection());
        return;
    // Ignored so that the key goes on to the parent, for example a dialog's default button.
    case Qt::Key_Enter:
    case Qt::Key_Return:
        event->ignore();
        return;
    default:
        break;
    }

    // Only Ctrl alone picks a clipboard or select-all command. Ctrl together with Alt or Shift
    // also fails the typing test below, so the key is ignored.
    if (ctrl && !alt && !shift) {
        switch (event->key()) {
        case Qt::Key_X:
            cut();
            return;
        case Qt::Key_C:
            copy();
            return;
        case Qt::Key_V:
            paste();
            return;
        case Qt::Key_A:
            finishChange(editor_.selectAll());
            return;
        default:
            break;
        }
    }

    const QString typed = event->text();
    // Only the first character is checked for being printable. The editor decides on the whole
    // text in the current mode.
    if (!ctrl && !alt && !typed.isEmpty() && typed.at(0).isPrint()) {
        finishChange(editor_.typeText(typed, mode)); // a refused character is dropped silently
        return;
    }
    event->ignore();
} catch (...) {
    core::handOverException();
}
