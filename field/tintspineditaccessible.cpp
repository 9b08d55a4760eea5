// SPDX-License-Identifier: MIT
#include "field/tintspineditaccessible.h"

#include "field/tintspinedit.h"
#include "field/tintspinedit_internal.h"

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
    if (t == QAccessible::Value)
        return field()->text();
    return QAccessibleWidget::text(t);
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
    guarded([&] { field()->SetValue(value.toInt()); });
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
    const QString all = field()->text();
    if (endOffset < 0 || endOffset > all.size())
        endOffset = int(all.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

int TIntSpinEditAccessible::characterCount() const
{
    return int(field()->text().size());
}

QRect TIntSpinEditAccessible::characterRect(int offset) const
{
    const QRect local = field()->characterRect(offset);
    return QRect(field()->mapToGlobal(local.topLeft()), local.size());
}

int TIntSpinEditAccessible::offsetAtPoint(const QPoint &point) const
{
    return int(field()->positionAt(field()->mapFromGlobal(point).x()));
}

void TIntSpinEditAccessible::scrollToSubstring(int, int) {}

QString TIntSpinEditAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    Q_UNUSED(offset);
    return QString();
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
