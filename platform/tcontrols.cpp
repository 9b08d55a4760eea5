// SPDX-License-Identifier: MIT
#include "platform/tcontrols.h"

#include "platform/tapplication.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <qdrawutil.h>

TButton::TButton(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
    // The focus comes by Tab or by a press of the left button (see mousePressEvent), not by
    // other buttons.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        try {
            emit OnClick();
        } catch (...) {
            platform::handOverException();
        }
    });
}

void TButton::mousePressEvent(QMouseEvent *event)
try {
    if (event->button() == Qt::LeftButton && !hasFocus()) {
        // Take the focus first, so a field that had it commits before the click. A press that
        // cannot take the focus does nothing.
        setFocus(Qt::MouseFocusReason);
        if (!hasFocus()) {
            event->accept();
            return;
        }
    }
    QPushButton::mousePressEvent(event);
} catch (...) {
    platform::handOverException();
}

void TButton::keyPressEvent(QKeyEvent *event)
try {
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        click(); // every key-down presses it, held keys included
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusNextChild();
        return;
    default:
        break;
    }
    QPushButton::keyPressEvent(event);
} catch (...) {
    platform::handOverException();
}

void TButton::paintEvent(QPaintEvent *)
try {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (hasFocus())
        option.features |= QStyleOptionButton::DefaultButton;
    painter.drawControl(QStyle::CE_PushButton, option);
} catch (...) {
    platform::handOverException();
}

TEdit::TEdit(QWidget *parent) : QLineEdit(parent) {}

void TEdit::paintEvent(QPaintEvent *event)
try {
    QLineEdit::paintEvent(event);
    // The classic sunken border, 2 pixels wide, like the number fields beside it.
    if (hasFrame()) {
        QPainter painter(this);
        qDrawWinPanel(&painter, rect(), palette(), true);
    }
} catch (...) {
    platform::handOverException();
}

void TEdit::SetText(const QString &text)
{
    if (text == this->text())
        return;
    setText(text);
    // The box shows a new text from its first character, with the caret before it; Qt would
    // leave the caret at the end and scroll a long text to show that end instead.
    setCursorPosition(0);
}
