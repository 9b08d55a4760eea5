// SPDX-License-Identifier: MIT
// The mouse over the text: placing the caret, selecting by dragging and by double click; the
// wheel; the context menu.

#include "field/tintspinedit.h"

#include "field/tintspinedit_internal.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

void TIntSpinEdit::mousePressEvent(QMouseEvent *event)
try {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QPoint at = event->position().toPoint();
    const field::SpinPart part = spinPartAt(event->position());
    if (part != field::SpinPart::None) {
        pressSpinButton(part);
        return;
    }
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    selecting_ = true;
    finishChange(editor_.setCaret(positionAt(at.x()), event->modifiers() & Qt::ShiftModifier));
} catch (...) {
    core::handOverException();
}

void TIntSpinEdit::mouseMoveEvent(QMouseEvent *event)
try {
    const QPoint at = event->position().toPoint();
    if (pressedPart_ != field::SpinPart::None) {
        moveOverSpinButton(event->position());
        return;
    }
    const Qt::CursorShape shape =
        spinPartAt(event->position()) != field::SpinPart::None ? Qt::ArrowCursor : Qt::IBeamCursor;
    if (cursor().shape() != shape)
        setCursor(shape);
    if (selecting_ && (event->buttons() & Qt::LeftButton))
        finishChange(editor_.setCaret(positionAt(at.x()), true));
} catch (...) {
    core::handOverException();
}

void TIntSpinEdit::mouseReleaseEvent(QMouseEvent *event)
try {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        selecting_ = false;
        endSpinPress();
        return;
    }
    if (event->button() == Qt::RightButton && textAreaRect().contains(at))
        popupContextMenu(event->globalPosition().toPoint());
} catch (...) {
    core::handOverException();
}

void TIntSpinEdit::mouseDoubleClickEvent(QMouseEvent *event)
try {
    if (event->button() != Qt::LeftButton)
        return;
    if (spinPartAt(event->position()) != field::SpinPart::None) {
        mousePressEvent(event); // a quick second press on the button is another press
        return;
    }
    selecting_ = false;
    finishChange(editor_.selectAll());
} catch (...) {
    core::handOverException();
}

void TIntSpinEdit::wheelEvent(QWheelEvent *event)
try {
    // The wheel steps only the field that has the focus (the application sends it there).
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    // The wheel's rotation steps whatever modifier is held. With Alt, Qt's X11 platform reports
    // the rotation as horizontal (it swaps the axes); a tilt without Alt does not step.
    const QPoint delta = event->angleDelta();
    const bool alt = event->modifiers() & Qt::AltModifier;
    wheelRemainder_ += alt && delta.y() == 0 ? delta.x() : delta.y();
    while (wheelRemainder_ >= field::detail::kWheelNotch) {
        wheelRemainder_ -= field::detail::kWheelNotch;
        stepBy(lineSize_);
    }
    while (wheelRemainder_ <= -field::detail::kWheelNotch) {
        wheelRemainder_ += field::detail::kWheelNotch;
        stepBy(-lineSize_);
    }
    event->accept();
} catch (...) {
    core::handOverException();
}

// ---------------------------------------------------------------------------------------------
// Context menu

QMenu *TIntSpinEdit::createContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent ? parent : this);
    const bool selection = editor_.hasSelection();
    auto add = [&](const QString &label, bool enabled, auto &&act) {
        QAction *action = menu->addAction(label);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [act] {
            try {
                act();
            } catch (...) {
                core::handOverException();
            }
        });
    };
    add(tr("&Undo"), editor_.canUndo(), [this] { finishChange(editor_.undo(editMode())); });
    menu->addSeparator();
    add(tr("Cu&t"), selection, [this] { cut(); });
    add(tr("&Copy"), selection, [this] { copy(); });
    add(tr("&Paste"), !QGuiApplication::clipboard()->text().isEmpty(), [this] { paste(); });
    add(tr("&Delete"), selection, [this] { finishChange(editor_.deleteSelection()); });
    menu->addSeparator();
    add(tr("Select &All"), !editor_.text().isEmpty(),
        [this] { finishChange(editor_.selectAll()); });
    return menu;
}

void TIntSpinEdit::popupContextMenu(const QPoint &globalPosition)
{
    QMenu *menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

void TIntSpinEdit::contextMenuEvent(QContextMenuEvent *event)
try {
    // The mouse opens the menu on release (see mouseReleaseEvent); the keyboard at the caret.
    if (event->reason() != QContextMenuEvent::Mouse)
        popupContextMenu(mapToGlobal(QPoint(characterRect(editor_.caret()).left(), height() / 2)));
    event->accept();
} catch (...) {
    core::handOverException();
}
