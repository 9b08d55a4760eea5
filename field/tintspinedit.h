// SPDX-License-Identifier: MIT
#pragma once

#include "field/fieldeditor.h"
#include "field/spinbutton.h"
#include "field/textgeometry.h"

#include <QFont>
#include <QTimer>
#include <QWidget>

#include <cstdint>

class QMenu;
class QPainter;

// A one-line whole-number field with a spin button at its right end.
//
// The text is what the user edits; Value is worked out from it on each read. When the field
// loses the focus it commits: the number is brought within MinValue..MaxValue and the text
// written anew, unless the text's value is the one committed last. Typing, pasting, dropping,
// undo and stepping follow the rules of field::FieldEditor.
class TIntSpinEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE SetValue USER true)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY OnChange)
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int LineSize READ LineSize WRITE SetLineSize)
    Q_PROPERTY(int PageSize READ PageSize WRITE SetPageSize)
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
    Q_PROPERTY(int CaretBlinkRate READ CaretBlinkRate WRITE SetCaretBlinkRate)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
    Q_PROPERTY(bool SpinBtnDiag READ SpinBtnDiag WRITE SetSpinBtnDiag)

public:
    explicit TIntSpinEdit(QWidget *parent = nullptr);

    // The value of the text: 0 when it is empty or unreadable (the latter also signals
    // OnValidationError), saturated to the 32-bit range.
    std::int32_t Value();
    // Writes the number as the field's text (not a commit).
    void SetValue(int value);
    // Writes the number, brought within MinValue..MaxValue, and commits it, as the user's typing
    // it and leaving the field would.
    void commitValue(int value);

    QString text() const { return editor_.text(); }
    void setText(const QString &text);

    int MinValue() const { return bounds_.min; }
    void SetMinValue(int value) { bounds_.min = value; }
    int MaxValue() const { return bounds_.max; }
    void SetMaxValue(int value) { bounds_.max = value; }
    int LineSize() const { return lineSize_; }
    void SetLineSize(int value) { lineSize_ = value; }
    int PageSize() const { return pageSize_; }
    void SetPageSize(int value) { pageSize_ = value; }
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds) { interval_ = milliseconds; }
    int CaretBlinkRate() const { return caretBlinkRate_; }
    void SetCaretBlinkRate(int milliseconds);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool on) { autoSelect_ = on; }
    bool SpinBtnDiag() const { return split_ == field::SpinSplit::Diagonal; }
    void SetSpinBtnDiag(bool on);

    const field::FieldEditor &editor() const { return editor_; }

    // Insert or overwrite, shared by every field; the Insert key switches it.
    static field::EditMode editMode();
    static void setEditMode(field::EditMode mode);

    // Where the parts are, in the field's coordinates; the spin button's part under the pixel at
    // `position` as a mouse event reports it (fractional at a device pixel ratio above 1).
    QRect spinButtonRect() const;
    QRect textAreaRect() const;
    field::SpinPart spinPartAt(const QPointF &position) const;

    // The context menu with its commands enabled as they apply now. The caller owns it.
    QMenu *createContextMenu(QWidget *parent = nullptr);

    // Steps by `amount` (positive up, negative down) as a key, the wheel or the button does.
    void stepBy(int amount);

    // Selects from `anchor` to `caret` (both 0-based).
    void select(qsizetype anchor, qsizetype caret);
    // Replaces the characters from `start` to `end` by `text`, as an edit by the user: an
    // insertion goes by the inserting rules, whole or not at all.
    bool replaceRange(qsizetype start, qsizetype end, const QString &text);
    // Where the character at `position` is drawn (at the end: the caret's one-pixel column), and
    // the position nearest to x (the first of equally near ones).
    QRect characterRect(qsizetype position) const;
    qsizetype positionAt(int x) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void OnChange();
    void OnValidationError();
    void OnSpinBtnUpClick();
    void OnSpinBtnDownClick();

protected:
    // For tests: the value accepted at the last commit, and the caret's blink phase.
    std::int32_t committedValue() const { return committed_; }
    bool isCaretShown() const { return caretShown_; }

    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void commit();
    // Shows what an edit of the editing state changed, tells assistive technology, and signals
    // a changed text: every change of the field goes through here.
    void finishChange(const field::EditorChange &change);
    // The accessibility events of a change: text, caret, selection.
    void tellAssistiveTechnology(const field::EditorChange &change);
    void restartCaretBlink();
    // The spin button (tintspinedit_spin.cpp).
    void pressSpinButton(field::SpinPart part);
    void moveOverSpinButton(const QPointF &position);
    void stepPart(field::SpinPart part);
    void repeatStep();
    void endSpinPress();
    // The context menu (tintspinedit_mouse.cpp).
    void popupContextMenu(const QPoint &globalPosition);
    // The clipboard (tintspinedit_clipboard.cpp).
    void cut();
    void copy() const;
    void paste();
    // Geometry and drawing (tintspinedit_paint.cpp).
    QRect innerRect() const; // inside the border
    // From the text's start to before `position`, in pixels; the same in the field's
    // coordinates, as scrolled (far off the field for a long text).
    std::int64_t advance(qsizetype position) const;
    std::int64_t textX(qsizetype position) const;
    void ensureCaretVisible();
    void drawSpinButton(QPainter &painter) const;

    field::FieldEditor editor_{QStringLiteral("0")};
    std::int32_t committed_ = 0;
    core::FieldBounds bounds_;
    int lineSize_ = 1;
    int pageSize_ = 10;
    int interval_ = 100;
    int caretBlinkRate_ = 530;
    bool autoSelect_ = true;
    field::SpinSplit split_ = field::SpinSplit::Diagonal;

    // Where the text's characters stand in the field's font, measured again around each edit.
    field::TextGeometry geometry_;

    std::int64_t scroll_ = 0;    // pixels of text scrolled off to the left
    bool caretShown_ = false;    // blink phase while focused
    bool selecting_ = false;     // left button dragging a selection over the text
    bool focusArriving_ = false; // in focusInEvent, before Qt reports the focus to assistive
                                 // technology
    int wheelRemainder_ = 0;     // wheel rotation not yet worth a step
    field::SpinPart pressedPart_ = field::SpinPart::None;
    bool pointerOnPressedPart_ = false;
    QTimer caretTimer_;
    QTimer repeatTimer_;
};
