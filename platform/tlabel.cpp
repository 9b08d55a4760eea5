// SPDX-License-Identifier: MIT
#include "platform/tcontrols.h"

#include "core/errorhandoff.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <cmath>

namespace {

// Wide enough that no caption breaks, as Qt lays out a text that is not wrapped.
constexpr qreal kUnwrappedLineWidth = 0x01000000;

// The height of the laid-out line as Qt's text drawing centres it: ascent and descent, without
// the leading and before any rounding.
qreal lineHeight(const QTextLine &line)
{
    return line.ascent() + line.descent();
}

} // namespace

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
}

bool TLabel::isOneLineCaption() const
{
    const QString caption = text();
    return textFormat() == Qt::PlainText && !wordWrap() && margin() == 0 && indent() <= 0 &&
           frameWidth() == 0 && !caption.isEmpty() && !caption.isRightToLeft() &&
           !caption.contains(QLatin1Char('\n')) && !caption.contains(QLatin1Char('\t'));
}

const QTextLayout &TLabel::captionLayout() const
{
    // Laid out: one line of the current text (a font change clears it, see changeEvent).
    if (caption_.lineCount() == 1 && caption_.text() == text())
        return caption_;
    caption_.clearLayout();
    caption_.setText(text());
    caption_.setFont(QFont(font(), this));
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::ManualWrap);
    caption_.setTextOption(option);
    caption_.setCacheEnabled(true);
    caption_.beginLayout();
    QTextLine line = caption_.createLine();
    line.setLineWidth(kUnwrappedLineWidth);
    line.setPosition(QPointF(0, 0));
    caption_.endLayout();
    return caption_;
}

QSize TLabel::sizeHint() const
{
    if (!isOneLineCaption())
        return QLabel::sizeHint();
    const QTextLine line = captionLayout().lineAt(0);
    const QSize text(int(std::ceil(line.naturalTextWidth())), int(std::ceil(lineHeight(line))));
    const QMargins margins = contentsMargins();
    return (text + QSize(margins.left() + margins.right(), margins.top() + margins.bottom()))
        .expandedTo(minimumSize());
}

QSize TLabel::minimumSizeHint() const
{
    // One line that never wraps needs all of its width.
    return isOneLineCaption() ? sizeHint() : QLabel::minimumSizeHint();
}

void TLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        caption_.clearLayout();
    QLabel::changeEvent(event);
}

void TLabel::paintEvent(QPaintEvent *event)
try {
    if (!isOneLineCaption()) {
        QLabel::paintEvent(event);
        return;
    }
    const QTextLayout &layout = captionLayout();
    const QTextLine line = layout.lineAt(0);
    const QRectF area = contentsRect();
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    QPointF origin = area.topLeft();
    if (align & Qt::AlignRight)
        origin.rx() += area.width() - line.horizontalAdvance();
    else if (align & Qt::AlignHCenter)
        origin.rx() += (area.width() - line.horizontalAdvance()) / 2;
    if (align & Qt::AlignBottom)
        origin.ry() += area.height() - lineHeight(line);
    else if (align & Qt::AlignVCenter)
        origin.ry() += (area.height() - lineHeight(line)) / 2;

    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), 1));
    if (line.naturalTextWidth() > area.width() || lineHeight(line) > area.height())
        painter.setClipRect(area, Qt::IntersectClip);
    layout.draw(&painter, origin);
} catch (...) {
    core::handOverException();
}
