// SPDX-License-Identifier: MIT
#include "field/tintspinedit.h"

#include "field/tintspinedit_internal.h"
#include "field/tintspineditaccessible.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

namespace {

field::EditMode sharedEditMode = field::EditMode::Insert;

} // namespace

TIntSpinEdit::TIntSpinEdit(QWidget *parent) : QWidget(parent)
{
    static const bool accessibleInstalled = (TIntSpinEditAccessible::install(), true);
    Q_UNUSED(accessibleInstalled);
    // The focus comes by Tab, or by our own handling of a left-button press: a right-button
    // press (the context menu) must not take it.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAttribute(Qt::WA_KeyCompression, false);
    setAcceptDrops(true);
    setMouseTracking(true);
    setBackgroundRole(QPalette::Base);
    geometry_.setFont(font());
    caretTimer_.setInterval(caretBlinkRate_);
    connect(&caretTimer_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        update(textAreaRect());
    });
    connect(&repeatTimer_, &QTimer::timeout, this, [this] {
        try {
            repeatStep();
        } catch (...) {
            core::handOverException();
        }
    });
}

field::EditMode TIntSpinEdit::editMode()
{
    return sharedEditMode;
}

void TIntSpinEdit::setEditMode(field::EditMode mode)
{
    sharedEditMode = mode;
}

std::int32_t TIntSpinEdit::Value()
{
    const core::FieldReading reading = core::readFieldValue(editor_.text());
    if (!reading.readable)
        emit OnValidationError();
    return reading.value;
}

void TIntSpinEdit::SetValue(int value)
{
    setText(core::fieldNumberText(value));
}

void TIntSpinEdit::commitValue(int value)
{
    SetValue(std::clamp(value, bounds_.min, std::max(bounds_.min, bounds_.max)));
    commit();
}

void TIntSpinEdit::setText(const QString &text)
{
    finishChange(editor_.writeText(text));
}

void TIntSpinEdit::SetCaretBlinkRate(int milliseconds)
{
    caretBlinkRate_ = milliseconds;
    caretTimer_.setInterval(milliseconds);
    if (hasFocus())
        restartCaretBlink();
}

void TIntSpinEdit::SetSpinBtnDiag(bool on)
{
    split_ = on ? field::SpinSplit::Diagonal : field::SpinSplit::Halves;
    update();
}

void TIntSpinEdit::select(qsizetype anchor, qsizetype caret)
{
    finishChange(editor_.select(anchor, caret));
}

bool TIntSpinEdit::replaceRange(qsizetype start, qsizetype end, const QString &text)
{
    const field::EditorChange change = editor_.replaceRange(start, end, text);
    finishChange(change);
    return change.textChanged;
}

// ---------------------------------------------------------------------------------------------
// Changes

void TIntSpinEdit::finishChange(const field::EditorChange &change)
{
    if (hasFocus())
        restartCaretBlink(); // any action shows the caret at once
    if (!change.any())
        return;
    if (change.textChanged)
        geometry_.textChanged(editor_.text(), change.changeStart, change.removedLength,
                              change.insertedLength);
    ensureCaretVisible();
    update();
    if (QAccessible::isActive()) {
        // What the arriving focus selects is told after the focus itself, which Qt reports only
        // once focusInEvent has returned: a screen reader that hears of a caret first takes it
        // for the focus and never says which field it is in.
        if (focusArriving_)
            QTimer::singleShot(0, this, [this, change] { tellAssistiveTechnology(change); });
        else
            tellAssistiveTechnology(change);
    }
    if (change.textChanged)
        emit OnChange();
}

void TIntSpinEdit::tellAssistiveTechnology(const field::EditorChange &change)
{
    if (change.textChanged) {
        // Only what changed, where it changed: a screen reader reads the removed and inserted
        // parts, and the whole texts of a long field would cross the bus on every key.
        QAccessibleTextUpdateEvent event(
            this, int(change.changeStart),
            change.previousText.mid(change.changeStart, change.removedLength),
            editor_.text().mid(change.changeStart, change.insertedLength));
        QAccessible::updateAccessibility(&event);
    }
    // Screen readers follow the caret and read out what becomes selected.
    if (change.caretMoved || change.textChanged) {
        QAccessibleTextCursorEvent cursor(this, int(editor_.caret()));
        QAccessible::updateAccessibility(&cursor);
    }
    if (change.selectionChanged) {
        QAccessibleTextSelectionEvent selected(this, int(editor_.selectionStart()),
                                               int(editor_.selectionEnd()));
        QAccessible::updateAccessibility(&selected);
    }
}

void TIntSpinEdit::stepBy(int amount)
{
    // The value is announced only when it changed: a step at a bound changes nothing to hear.
    const bool listened = QAccessible::isActive();
    const std::int32_t before = listened ? core::readFieldValue(editor_.text()).value : 0;
    finishChange(editor_.step(amount, bounds_));
    if (!listened)
        return;
    const std::int32_t after = core::readFieldValue(editor_.text()).value;
    if (after != before) {
        QAccessibleValueChangeEvent event(this, after);
        QAccessible::updateAccessibility(&event);
    }
}

void TIntSpinEdit::commit()
{
    const core::CommitResult result = core::commitField(editor_.text(), committed_, bounds_);
    committed_ = result.committed;
    if (result.text != editor_.text())
        setText(result.text);
}

// ---------------------------------------------------------------------------------------------
// Focus

void TIntSpinEdit::focusInEvent(QFocusEvent *event)
try {
    const Qt::FocusReason reason = event->reason();
    restartCaretBlink();
    const bool selectAll =
        autoSelect_ && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason;
    focusArriving_ = true;
    const auto arrived = qScopeGuard([this] { focusArriving_ = false; });
    finishChange(selectAll ? editor_.selectAll() : field::EditorChange{});
    update(); // the selection shows only with the focus
} catch (...) {
    core::handOverException();
}

void TIntSpinEdit::focusOutEvent(QFocusEvent *event)
try {
    caretTimer_.stop();
    caretShown_ = false;
    selecting_ = false;
    endSpinPress();
    // A popup menu borrows the focus for a moment; the field is not being left.
    if (event->reason() != Qt::PopupFocusReason)
        commit();
    update();
} catch (...) {
    core::handOverException();
}

void TIntSpinEdit::restartCaretBlink()
{
    caretShown_ = true;
    if (caretBlinkRate_ > 0)
        caretTimer_.start();
    else
        caretTimer_.stop();
}

void TIntSpinEdit::changeEvent(QEvent *event)
try {
    if (event->type() == QEvent::FontChange) {
        geometry_.setFont(font()); // measured anew in the new font
        ensureCaretVisible();
        updateGeometry();
    }
    QWidget::changeEvent(event);
} catch (...) {
    core::handOverException();
}
