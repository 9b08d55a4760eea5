// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleWidget>

// What assistive technology reads of a one-line text control: its text by characters, words,
// sentences and lines (core/textunits), where its characters stand on the screen and which
// position a point on the screen is. Every call answers in time bounded by the text's length,
// whatever its arguments: offsets outside the text are clamped or refused. A control's own
// interface adds its caret, its selection and its edits.
class OneLineTextAccessible : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    using QAccessibleWidget::text;

    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int *startOffset, int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int *startOffset, int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;

protected:
    OneLineTextAccessible(QWidget *widget, QAccessible::Role role);

    // The control's text, the rectangle of the character at `offset` (0..the text's length; at
    // the end, the caret's column) and the position at a point, both in the widget's pixels.
    virtual QString lineText() const = 0;
    virtual QRect localCharacterRect(int offset) const = 0;
    virtual int positionAt(const QPoint &local) const = 0;

    int bounded(int offset) const; // within 0..the text's length
};
