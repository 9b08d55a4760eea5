// SPDX-License-Identifier: MIT
#include "field/tintspineditaccessible.h"

#include "field/tintspinedit.h"
#include "field/tintspinedit_internal.h"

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
        // Any exception from the edit stops here: it is passed to core::handOverException and the
        // setter then returns normally to its caller.
        core::handOverException();
    }
}

} // namespace

// The base gets the spin box role; it reads the text and its geometry through the protected
// overrides lineText, localCharacterRect and positionAt below.
TIntSpinEditAccessible::TIntSpinEditAccessible(TIntSpinEdit *field)
    : OneLineTextAccessible(field, QAccessible::SpinBox)
{
}

void TIntSpinEditAccessible::install()
{
    // The factory answers only for an object whose class name is TIntSpinEdit and that really
    // casts to one; for any other object it returns null, so Qt goes on to its other factories.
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
    // The widget is always the TIntSpinEdit handed to the constructor, so the downcast needs no
    // check.
    return static_cast<TIntSpinEdit *>(widget());
}

void *TIntSpinEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Value, text and editable text are all served by this one object; every other kind goes to
    // QAccessibleWidget.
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
        // With bounds 0 and 100 and an accessible description "inches" this gives "inches, 0 to
        // 100"; with no description, just "0 to 100".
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
    // The value is read back from the field's text through core::readFieldValue and narrowed to
    // int.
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
    // Rounding, then clamping to int's range, keeps the int conversion below defined: 42.7 gives
    // 43, -0.5 gives -1, 1e300 and infinity give INT_MAX, and -infinity gives INT_MIN.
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
    // Only index 0 can hold a selection; any other index, or an empty selection, reports 0..0.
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
    // Only one selection is kept, so adding one replaces whatever was selected.
    setSelection(0, startOffset, endOffset);
}

void TIntSpinEditAccessible::removeSelection(int selectionIndex)
{
    // Collapsing the selection onto the caret removes it while leaving the caret where it was.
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

void TIntSpinEditAccessible::scrollToSubstring(int, int) {}

QString TIntSpinEditAccessible::lineText() const
{
    return field()->text();
}

QRect TIntSpinEditAccessible::localCharacterRect(int offset) const
{
    // characterRect clamps a rectangle that lies far off the field into QRect's range, so an
    // offset at a long text's other end still yields a rectangle.
    return field()->characterRect(offset);
}

int TIntSpinEditAccessible::positionAt(const QPoint &local) const
{
    // Only x counts, because the text is a single line; the field maps it through its scroll
    // offset and text margin.
    return int(field()->positionAt(local.x()));
}

void TIntSpinEditAccessible::deleteText(int startOffset, int endOffset)
{
    // A deletion is a replacement of the range with an empty string.
    guarded([&] { field()->replaceRange(startOffset, endOffset, QString()); });
}

void TIntSpinEditAccessible::insertText(int offset, const QString &text)
{
    // An insertion is a replacement of the empty range at offset.
    guarded([&] { field()->replaceRange(offset, offset, text); });
}

void TIntSpinEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    guarded([&] { field()->replaceRange(startOffset, endOffset, text); });
}
