// SPDX-License-Identifier: MIT
#pragma once

#include "field/onelinetextaccessible.h"

class TIntSpinEdit;

// What assistive technology sees of a whole-number field: a spin box with a value, a text, a
// caret and a selection, editable under the field's own rules. Its description is the widget's
// accessible description (the unit, say) followed by the range ("inches, 0 to 100"). Every call
// answers in time bounded by the text's length, whatever its arguments: offsets outside the
// text are clamped or refused, and a value is brought within the field's bounds and committed
// as the user's own commit would be.
class TIntSpinEditAccessible : public OneLineTextAccessible, public QAccessibleValueInterface {
public:
    explicit TIntSpinEditAccessible(TIntSpinEdit *field);

    // Makes Qt use this interface for every TIntSpinEdit.
    static void install();

    void *interface_cast(QAccessible::InterfaceType type) override;
    using OneLineTextAccessible::text;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    // value
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // text
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // editable text
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

protected:
    QString lineText() const override;
    QRect localCharacterRect(int offset) const override;
    int positionAt(const QPoint &local) const override;

private:
    TIntSpinEdit *field() const;
};
