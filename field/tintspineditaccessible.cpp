// SPDX-License-Identifier: MIT
#include "field/tintspineditaccessible.h"

#include "field/tintspinedit.h"
#include "field/tintspinedit_internal.h"

#include "core/textunits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Assistive technology calls the setters from the accessibility bridge's message handling, below
// which lies the D-Bus library: an error from an edit (a handler of OnChange, say) must not
// unwind through it, so it goes to the application's handling of uncaught errors here.
template <typename Edit> void guarded(Edit &&edit)
{
    try {
        edit();
    } catch (...) {
        core::handOverException();
    }
}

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

TIntSpinEditAccessible::TIntSpinEditAccessible(TIntSpinEdit *field)
    : QAccessibleWidget(field, QAccessible::SpinBox)
{
}

void TIntSpinEditAccessible::install()
{
    QAccessible::installFactory(
        [](const QString &className, QObject *object) -> QAccessibleInterface * {
            if (className == QLatin1String("TIntSpinEdit"))
                if (auto *field = qobject_cast<TIntSpinEdit *>(object))
                    return new TIntSpinEditAccessible(field);
            return nullptr;
        });
}

TIntSpinEdit *TIntSpinEditAccessible::field() const
{
    return static_cast<TIntSpinEdit *>(widget());
}

void *TIntSpinEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    switch (type) {
    case QAccessible::ValueInterface:
        return static_cast<QAccessibleValueInterface *>(this);
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface *>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface *>(this);
    default:
        return QAccessibleWidget::interface_cast(type);
    }
}

QString TIntSpinEditAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Value:
        return field()->text();
    case QAccessible::Description: {
        const QString range =
            QStringLiteral("%1 to %2").arg(field()->MinValue()).arg(field()->MaxValue());
        const QString unit = field()->accessibleDescription();
        return unit.isEmpty() ? range : unit + QStringLiteral(", ") + range;
    }
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State TIntSpinEditAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.selectableText = true;
    return s;
}

QVariant TIntSpinEditAccessible::currentValue() const
{
    return int(core::readFieldValue(field()->text()).value);
}

void TIntSpinEditAccessible::setCurrentValue(const QVariant &value)
{
    // The nearest whole number within the bounds; infinities are at the bounds, a value that is
    // no number changes nothing.
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber || std::isnan(number))
        return;
    const double whole = std::clamp(std::round(number), double(std::numeric_limits<int>::min()),
                                    double(std::numeric_limits<int>::max()));
    guarded([&] { field()->commitValue(int(whole)); });
}

QVariant TIntSpinEditAccessible::maximumValue() const
{
    return field()->MaxValue();
}

QVariant TIntSpinEditAccessible::minimumValue() const
{
    return field()->MinValue();
}

QVariant TIntSpinEditAccessible::minimumStepSize() const
{
    return field()->LineSize();
}

void TIntSpinEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    const field::FieldEditor &e = field()->editor();
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && e.hasSelection()) {
        *startOffset = int(e.selectionStart());
        *endOffset = int(e.selectionEnd());
    }
}

int TIntSpinEditAccessible::selectionCount() const
{
    return field()->editor().hasSelection() ? 1 : 0;
}

void TIntSpinEditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void TIntSpinEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        guarded([&] { field()->select(field()->editor().caret(), field()->editor().caret()); });
}

void TIntSpinEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        guarded([&] { field()->select(startOffset, endOffset); });
}

int TIntSpinEditAccessible::cursorPosition() const
{
    return int(field()->editor().caret());
}

void TIntSpinEditAccessible::setCursorPosition(int position)
{
    guarded([&] { field()->select(position, position); });
}

QString TIntSpinEditAccessible::text(int startOffset, int endOffset) const
{
    return core::textBetween(field()->text(), startOffset, endOffset);
}

int TIntSpinEditAccessible::characterCount() const
{
    return int(field()->text().size());
}

QRect TIntSpinEditAccessible::characterRect(int offset) const
{
    if (offset < 0 || offset > characterCount()) // at the end: the caret's column
        return QRect();
    const QRect local = field()->characterRect(offset);
    return QRect(field()->mapToGlobal(local.topLeft()), local.size());
}

int TIntSpinEditAccessible::offsetAtPoint(const QPoint &point) const
{
    // Any point on the screen, or far off it: only one on the field is a position in its text.
    const QPoint origin = field()->mapToGlobal(QPoint(0, 0));
    const qint64 x = qint64(point.x()) - origin.x();
    const qint64 y = qint64(point.y()) - origin.y();
    if (x < 0 || y < 0 || x >= field()->width() || y >= field()->height())
        return -1;
    return int(field()->positionAt(int(x)));
}

void TIntSpinEditAccessible::scrollToSubstring(int, int) {}

QString TIntSpinEditAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    Q_UNUSED(offset);
    return QString();
}

QString TIntSpinEditAccessible::textBeforeOffset(int offset,
                                                 QAccessible::TextBoundaryType boundaryType,
                                                 int *startOffset, int *endOffset) const
{
    return core::textUnitText(field()->text(), offset, textUnitOf(boundaryType),
                              core::TextSide::Before, startOffset, endOffset);
}

QString TIntSpinEditAccessible::textAfterOffset(int offset,
                                                QAccessible::TextBoundaryType boundaryType,
                                                int *startOffset, int *endOffset) const
{
    return core::textUnitText(field()->text(), offset, textUnitOf(boundaryType),
                              core::TextSide::After, startOffset, endOffset);
}

QString TIntSpinEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int *startOffset, int *endOffset) const
{
    return core::textUnitText(field()->text(), offset, textUnitOf(boundaryType), core::TextSide::At,
                              startOffset, endOffset);
}

void TIntSpinEditAccessible::deleteText(int startOffset, int endOffset)
{
    guarded([&] { field()->replaceRange(startOffset, endOffset, QString()); });
}

void TIntSpinEditAccessible::insertText(int offset, const QString &text)
{
    guarded([&] { field()->replaceRange(offset, offset, text); });
}

void TIntSpinEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    guarded([&] { field()->replaceRange(startOffset, endOffset, text); });
}
