// SPDX-License-Identifier: MIT
// Geometry and drawing: the border, the text with its selection and caret, the spin button.

#include "field/tintspinedit.h"

#include "core/errorhandoff.h"

#include "field/classicedges.h"
#include "field/tintspinedit_internal.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>

QSize TIntSpinEdit::sizeHint() const
{
    const int text = fontMetrics().height() + 2 * field::detail::kTextMargin;
    return {100, std::max(21, text + 2 * field::detail::kBorder)};
}

QSize TIntSpinEdit::minimumSizeHint() const
{
    const int height = sizeHint().height();
    return {height * 2, height};
}

QRect TIntSpinEdit::innerRect() const
{
    return rect().adjusted(field::detail::kBorder, field::detail::kBorder, -field::detail::kBorder,
                           -field::detail::kBorder);
}

QRect TIntSpinEdit::spinButtonRect() const
{
    const QRect inner = innerRect();
    const int side = std::max(0, inner.height());
    return {inner.right() + 1 - side, inner.top(), side, side};
}

QRect TIntSpinEdit::textAreaRect() const
{
    const QRect inner = innerRect();
    return {inner.left(), inner.top(), std::max(0, spinButtonRect().left() - inner.left()),
            inner.height()};
}

std::int64_t TIntSpinEdit::advance(qsizetype position) const
{
    return geometry_.x(editor_.text(), position);
}

std::int64_t TIntSpinEdit::textX(qsizetype position) const
{
    return textAreaRect().left() + field::detail::kTextMargin - scroll_ + advance(position);
}

qsizetype TIntSpinEdit::positionAt(int x) const
{
    return geometry_.positionAt(editor_.text(), std::int64_t(x) - textX(0));
}

QRect TIntSpinEdit::characterRect(qsizetype position) const
{
    // Far off the field (a long text's other end) the rectangle is clamped to what a QRect holds.
    constexpr std::int64_t kFar = std::numeric_limits<int>::max() / 2;
    const QRect area = textAreaRect();
    const qsizetype end = std::min(position + 1, editor_.text().size());
    const std::int64_t left = textX(position);
    const std::int64_t width = std::max<std::int64_t>(1, textX(end) - left);
    return {int(std::clamp(left, -kFar, kFar)), area.top(), int(std::min(width, kFar)),
            area.height()};
}

void TIntSpinEdit::ensureCaretVisible()
{
    const QRect area = textAreaRect();
    const std::int64_t width = std::max(1, area.width() - 2 * field::detail::kTextMargin - 1);
    const std::int64_t caret = advance(editor_.caret());
    if (caret - scroll_ > width)
        scroll_ = caret - width;
    else if (caret < scroll_)
        scroll_ = caret;
    // Never leave empty space on the right while text is scrolled off on the left.
    const std::int64_t textWidth = geometry_.width(editor_.text());
    scroll_ =
        std::max<std::int64_t>(0, std::min(scroll_, std::max<std::int64_t>(0, textWidth - width)));
}

void TIntSpinEdit::resizeEvent(QResizeEvent *)
try {
    ensureCaretVisible(); // the text area changed
} catch (...) {
    core::handOverException();
}

void TIntSpinEdit::paintEvent(QPaintEvent *)
try {
    QPainter painter(this);
    const QPalette &pal = palette();
    const QBrush background = pal.brush(isEnabled() ? QPalette::Base : QPalette::Window);
    classic::drawEdge(painter, rect(), pal, classic::Edge::SunkenPanel, &background);

    const QRect area = textAreaRect();
    painter.save();
    painter.setClipRect(area);
    const QFontMetrics metrics = fontMetrics();
    const int baseline = area.top() + (area.height() - metrics.height() + 1) / 2 + metrics.ascent();
    const QString &text = editor_.text();
    // Only the glyphs that show, placed relative to the text area.
    const int textLeft = area.left() + field::detail::kTextMargin;
    const QList<QGlyphRun> runs = geometry_.glyphRuns(
        text, scroll_ + area.left() - textLeft, scroll_ + area.right() + 1 - textLeft, scroll_);
    const QPointF origin(textLeft, baseline);
    auto drawText = [&] {
        for (const QGlyphRun &run : runs)
            painter.drawGlyphRun(origin, run);
    };
    painter.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    drawText();

    // The selection is kept while the field has no focus, but shown only with it.
    if (hasFocus() && editor_.hasSelection()) {
        auto onArea = [&](qsizetype position) {
            return int(
                std::clamp<std::int64_t>(textX(position), area.left() - 1, area.right() + 2));
        };
        const int left = onArea(editor_.selectionStart());
        const QRect band(left, area.top() + 1, onArea(editor_.selectionEnd()) - left,
                         area.height() - 2);
        painter.fillRect(band, pal.brush(QPalette::Highlight));
        painter.setClipRect(band & area);
        painter.setPen(pal.color(QPalette::HighlightedText));
        drawText();
        painter.setClipRect(area);
    }
    if (hasFocus() && caretShown_) {
        const int x = characterRect(editor_.caret()).left();
        const int top = baseline - metrics.ascent();
        if (editMode() == field::EditMode::Overwrite && editor_.caret() < text.size()) {
            const int w = metrics.horizontalAdvance(text.at(editor_.caret()));
            painter.fillRect(QRect(x, baseline + metrics.descent() - 1, w, 2), pal.text());
        } else {
            painter.fillRect(QRect(x, top, 1, metrics.height()), pal.text());
        }
    }
    painter.restore();
    drawSpinButton(painter);
} catch (...) {
    core::handOverException();
}

void TIntSpinEdit::drawSpinButton(QPainter &painter) const
{
    const QRect button = spinButtonRect();
    if (button.isEmpty())
        return;
    const QPalette &pal = palette();
    const bool upDown = pressedPart_ == field::SpinPart::Up && pointerOnPressedPart_;
    const bool downDown = pressedPart_ == field::SpinPart::Down && pointerOnPressedPart_;
    const QColor arrow =
        pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    const QPointF tl = button.topLeft();
    const QPointF br = QPointF(button.right() + 1, button.bottom() + 1);
    const QPointF tr(br.x(), tl.y());
    const QPointF bl(tl.x(), br.y());
    const qreal side = button.width();
    const qreal a = std::max<qreal>(2.0, side / 5.0); // half the arrow's base

    auto arrowAt = [&](QPointF centre, bool up) {
        QPainterPath path;
        const qreal h = a * 0.9;
        if (up) {
            path.moveTo(centre.x() - a, centre.y() + h / 2);
            path.lineTo(centre.x() + a, centre.y() + h / 2);
            path.lineTo(centre.x(), centre.y() - h / 2);
        } else {
            path.moveTo(centre.x() - a, centre.y() - h / 2);
            path.lineTo(centre.x() + a, centre.y() - h / 2);
            path.lineTo(centre.x(), centre.y() + h / 2);
        }
        path.closeSubpath();
        painter.fillPath(path, arrow);
    };

    const QBrush face = pal.brush(QPalette::Button);
    constexpr classic::Edge raised = classic::Edge::RaisedButton;
    constexpr classic::Edge pressed = classic::Edge::PressedButton;

    painter.save();
    if (split_ == field::SpinSplit::Halves) {
        const QRect upper(button.left(), button.top(), button.width(),
                          field::upperHalfHeight(button));
        const QRect lower(button.left(), upper.bottom() + 1, button.width(),
                          button.height() - upper.height());
        classic::drawEdge(painter, upper, pal, upDown ? pressed : raised, &face);
        classic::drawEdge(painter, lower, pal, downDown ? pressed : raised, &face);
        const QPointF shift = upDown ? QPointF(1, 1) : QPointF();
        arrowAt(QRectF(upper).center() + shift, true);
        arrowAt(QRectF(lower).center() + (downDown ? QPointF(1, 1) : QPointF()), false);
        painter.restore();
        return;
    }

    // One raised square split along the diagonal from its lower-left to its upper-right corner.
    classic::drawEdge(painter, button, pal, raised, &face);
    painter.setRenderHint(QPainter::Antialiasing, true);
    auto triangle = [&](bool upper) {
        QPainterPath path;
        path.moveTo(bl);
        path.lineTo(tr);
        path.lineTo(upper ? tl : br);
        path.closeSubpath();
        return path;
    };
    if (upDown)
        painter.fillPath(triangle(true), pal.brush(QPalette::Mid));
    if (downDown)
        painter.fillPath(triangle(false), pal.brush(QPalette::Mid));
    // The arrows, then the dividing line over any edge of an arrow that reaches it (a pressed
    // arrow moves towards it).
    arrowAt(tl + QPointF(side * 0.33, side * 0.33) + (upDown ? QPointF(1, 1) : QPointF()), true);
    arrowAt(tl + QPointF(side * 0.67, side * 0.67) + (downDown ? QPointF(1, 1) : QPointF()), false);
    // The line, crisp at every scale, in whole device pixels: dark where a pixel's centre lies on
    // the diagonal or less than one (logical) pixel above it, light where it lies below it by at
    // most one pixel; field::spinPartAt gives the dark line to the upper part. The sums below
    // are of a device pixel's coordinates, its centre at +0.5.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int deviceSide = qRound(side * ratio);
    QVarLengthArray<QRectF, 64> rows;
    auto band = [&](qreal above, qreal below, const QColor &colour) {
        // The pixels (c, d) with side - above < c + d + 1 <= side + below, row by row.
        rows.clear();
        for (int d = 0; d < deviceSide; ++d) {
            const int first = std::max(0, int(std::floor(deviceSide - above - d - 1)) + 1);
            const int last = std::min(deviceSide - 1, int(std::floor(deviceSide + below - d - 1)));
            if (first <= last)
                rows.append(QRectF(button.left() + first / ratio, button.top() + d / ratio,
                                   (last - first + 1) / ratio, 1 / ratio));
        }
        painter.setBrush(colour);
        painter.drawRects(rows.constData(), int(rows.size()));
    };
    band(ratio, 0, pal.color(QPalette::Dark));
    band(0, ratio, pal.color(QPalette::Light));
    painter.restore();
}
