// SPDX-License-Identifier: MIT
#pragma once

#include "field/onelinetextaccessible.h"

class TEdit;

// What assistive technology sees of a TEdit: an editable text with a caret and a selection. Qt's
// own interface for line edits reads words and sentences by a loop that never ends at the end of
// the text; this one reads them by core/textunits. Every call answers in time bounded by the
// text's length, whatever its arguments: offsets outside the text are clamped or refused.
class TEditAccessible : public OneLineTextAccessible {
public:
    explicit TEditAccessible(TEdit *edit);

    // Makes Qt use this interface for every TEdit.
    static void install();

    void *interface_cast(QAccessible::InterfaceType type) override;
    using OneLineTextAccessible::text;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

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
    TEdit *edit() const;
};
