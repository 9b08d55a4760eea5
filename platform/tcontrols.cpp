// SPDX-License-Identifier: MIT
#include "platform/tcontrols.h"

#include "core/errorhandoff.h"
#include "field/classicedges.h"
#include "platform/tapplication.h"
#include "platform/teditaccessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace {

// A dotted rectangle of every other pixel, as focus was shown on classic controls.
void drawFocusRect(QPainter &painter, const QRect &r, const QColor &color)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QBrush dots(color, Qt::Dense4Pattern);
    painter.setBrushOrigin(r.topLeft());
    painter.fillRect(r.left(), r.top(), r.width(), 1, dots);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, dots);
    painter.fillRect(r.left(), r.top(), 1, r.height(), dots);
    painter.fillRect(r.right(), r.top(), 1, r.height(), dots);
}

} // namespace

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
}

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
            core::handOverException();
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
    core::handOverException();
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
    core::handOverException();
}

void TButton::paintEvent(QPaintEvent *)
try {
    // The classic push button, like the sunken fields beside it: raised edges (pressed: one
    // dark line), a black frame around it while it is the default button (here: while it has
    // the focus), a dotted focus rectangle, and its caption centred, one pixel lower right
    // while pressed.
    QStyleOption option;
    option.initFrom(this);
    const QPalette &colors = option.palette;
    QPainter painter(this);
    QRect face = rect();
    if (hasFocus() || isDefault()) {
        classic::drawRing(painter, face, colors.color(QPalette::Shadow),
                          colors.color(QPalette::Shadow));
        face.adjust(1, 1, -1, -1);
    }
    const bool down = isDown() || isChecked();
    if (down) {
        classic::drawRing(painter, face, colors.color(QPalette::Dark),
                          colors.color(QPalette::Dark));
        painter.fillRect(face.adjusted(1, 1, -1, -1), colors.brush(QPalette::Button));
    } else {
        classic::drawEdge(painter, face, colors, classic::Edge::RaisedButton,
                          &colors.brush(QPalette::Button));
    }

    const QRect caption = down ? rect().translated(1, 1) : rect();
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (isEnabled()) {
        painter.setPen(colors.color(QPalette::ButtonText));
        painter.drawText(caption, flags, text());
    } else {
        // Engraved: a light copy one pixel lower right, the dark caption over it.
        painter.setPen(colors.color(QPalette::Light));
        painter.drawText(caption.translated(1, 1), flags, text());
        painter.setPen(colors.color(QPalette::Dark));
        painter.drawText(caption, flags, text());
    }
    if (hasFocus())
        drawFocusRect(painter, caption.adjusted(4, 4, -4, -4), colors.color(QPalette::ButtonText));
} catch (...) {
    core::handOverException();
}

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    static const bool accessibleInstalled = (TEditAccessible::install(), true);
    Q_UNUSED(accessibleInstalled);
}

void TEdit::paintEvent(QPaintEvent *event)
try {
    QLineEdit::paintEvent(event);
    // The classic sunken border, 2 pixels wide, like the number fields beside it.
    if (hasFrame()) {
        QPainter painter(this);
        // In the widget's current colour group.
        classic::drawEdge(painter, rect(), palette(), classic::Edge::SunkenPanel);
    }
} catch (...) {
    core::handOverException();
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

QRect TEdit::characterRect(int position) const
{
    // QLineEdit tells where it draws only its caret: its cursor rectangle reaches 5 pixels left
    // of the caret's column. The text's origin follows from that, scrolled as it is drawn.
    const QFontMetrics metrics = fontMetrics();
    const QString shown = displayText();
    const QRect caret = cursorRect();
    const int origin = caret.x() + 5 - metrics.horizontalAdvance(shown.left(cursorPosition()));
    const int bounded = std::clamp(position, 0, int(shown.size()));
    const int left = origin + metrics.horizontalAdvance(shown.left(bounded));
    const int right = origin + metrics.horizontalAdvance(shown.left(bounded + 1));
    return {left, caret.y(), std::max(1, right - left), metrics.height()};
}
