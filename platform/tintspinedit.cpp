/*
 * A number field with a spin button, drawn by hand: a sunken panel holds the scrolled text,
 * selection and caret, with a square button at its right end. Text and caret live in editor_ (a
 * core::FieldEditor). Edits go through applyEdit, steps through stepBy within bounds_. edited
 * compares the text before and after, and afterCaretMove rescrolls, repaints, restarts the caret
 * blink and informs assistive technology. Keys, mouse, wheel, context menu and drops all end in
 * these paths. The insert or overwrite mode is one value shared by every field. The typed value is
 * committed when the focus leaves for anything but a popup.
 */
#include "platform/tintspinedit.h"

#include "platform/tintspineditaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QWheelEvent>
#include <qdrawutil.h>

namespace {

constexpr int kBorder = 2;     // the sunken edit border
constexpr int kTextMargin = 1; // between the border and the first character
// One notch of a standard mouse wheel in angleDelta units (eighths of a degree, so 15 degrees).
constexpr int kWheelNotch = 120;

// One mode for every field in the process: Insert toggled in one field changes typing, pasting,
// undo and the caret's shape in all of them.
core::EditMode sharedEditMode = core::EditMode::Insert;

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

} // namespace

TIntSpinEdit::TIntSpinEdit(QWidget *parent) : QWidget(parent)
{
    // The function-local static runs install() only on the first construction, so the
    // accessibility factory is installed once per process.
    static const bool accessibleInstalled = (TIntSpinEditAccessible::install(), true);
    Q_UNUSED(accessibleInstalled);
    // The focus comes by Tab, or by our own handling of a left-button press: a right-button
    // press (the context menu) must not take it.
    setFocusPolicy(Qt::TabFocus);
    // With input methods off, characters arrive only as key text. Without key compression, each
    // key press comes as its own event.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAttribute(Qt::WA_KeyCompression, false);
    setAcceptDrops(true);
    // Tracking the mouse without a button held lets mouseMoveEvent switch the cursor between the
    // button and the text.
    setMouseTracking(true);
    setBackgroundRole(QPalette::Base);
    caretTimer_.setInterval(caretBlinkRate_);
    // Each tick flips the caret and repaints only the text area, not the button.
    connect(&caretTimer_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        update(textAreaRect());
    });
    // The repeat timer drives the auto-repeat of a held spin button (see repeatStep).
    connect(&repeatTimer_, &QTimer::timeout, this, &TIntSpinEdit::repeatStep);
}

core::EditMode TIntSpinEdit::editMode()
{
    return sharedEditMode;
}

void TIntSpinEdit::setEditMode(core::EditMode mode)
{
    sharedEditMode = mode;
}

std::int32_t TIntSpinEdit::Value() const
{
    // An unreadable text emits OnValidationError; whatever value readFieldValue gave is still
    // returned. The const_cast is needed to emit from a const method.
    const core::FieldReading reading = core::readFieldValue(editor_.text());
    if (!reading.readable)
        emit const_cast<TIntSpinEdit *>(this)->OnValidationError();
    return reading.value;
}

void TIntSpinEdit::SetValue(int value)
{
    // The value is written as formatted text through setText, so it takes the same applyEdit path
    // as any edit.
    setText(core::fieldNumberText(value));
}

void TIntSpinEdit::setText(const QString &text)
{
    applyEdit([&](core::FieldEditor &e) { e.writeText(text); });
}

void TIntSpinEdit::SetCaretBlinkRate(int milliseconds)
{
    caretBlinkRate_ = milliseconds;
    caretTimer_.setInterval(milliseconds);
    // The new rate applies at once; the blink restarts only in the focused field (a rate of 0 or
    // less stops it there).
    if (hasFocus())
        restartCaretBlink();
}

void TIntSpinEdit::SetSpinBtnDiag(bool on)
{
    // true splits the button along its diagonal, false into upper and lower halves.
    split_ = on ? core::SpinSplit::Diagonal : core::SpinSplit::Halves;
    update();
}

QSize TIntSpinEdit::sizeHint() const
{
    const int text = fontMetrics().height() + 2 * kTextMargin;
    // The width is fixed at 100. With a font 13 pixels high the text needs 15, plus 4 for the
    // borders gives 19, and the floor of 21 wins.
    return {100, std::max(21, text + 2 * kBorder)};
}

QSize TIntSpinEdit::minimumSizeHint() const
{
    const int height = sizeHint().height();
    // Two heights wide leaves a text area as wide as the square button: a height of 21 gives 42 by
    // 21.
    return {height * 2, height};
}

QRect TIntSpinEdit::innerRect() const
{
    return rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
}

QRect TIntSpinEdit::spinButtonRect() const
{
    const QRect inner = innerRect();
    const int side = std::max(0, inner.height());
    // A square as tall as the inner rect, flush with its right edge: at 100 by 21 the inner rect
    // is 96 by 17 from (2,2), so the button spans x 81 to 97.
    return {inner.right() + 1 - side, inner.top(), side, side};
}

QRect TIntSpinEdit::textAreaRect() const
{
    const QRect inner = innerRect();
    // The text area runs from the inner left edge up to the button; in the example above it is 79
    // pixels wide.
    return {inner.left(), inner.top(), std::max(0, spinButtonRect().left() - inner.left()),
            inner.height()};
}

core::SpinPart TIntSpinEdit::spinPartAt(const QPoint &position) const
{
    return core::spinPartAt(spinButtonRect(), position, split_);
}

// ---------------------------------------------------------------------------------------------
// Text geometry

int TIntSpinEdit::textX(qsizetype position) const
{
    // The x of the gap before character `position`: the area's left edge, plus the margin, less
    // the scroll, plus the width of the text before it. With no scroll, textX(0) is 3.
    return textAreaRect().left() + kTextMargin - scroll_ +
           fontMetrics().horizontalAdvance(editor_.text().left(position));
}

qsizetype TIntSpinEdit::positionAt(int x) const
{
    const QString &text = editor_.text();
    qsizetype best = 0;
    int bestDistance = std::abs(x - textX(0));
    // Every gap from 0 to the end of the text is measured. The strict comparison keeps the earlier
    // gap on a tie.
    for (qsizetype i = 1; i <= text.size(); ++i) {
        const int distance = std::abs(x - textX(i));
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

QRect TIntSpinEdit::characterRect(qsizetype position) const
{
    const QRect area = textAreaRect();
    // The box of the character at `position`, at least one pixel wide; at the end of the text it
    // is a one-pixel box like the caret.
    const qsizetype end = std::min(position + 1, editor_.text().size());
    return {textX(position), area.top(), std::max(1, textX(end) - textX(position)), area.height()};
}

void TIntSpinEdit::select(qsizetype anchor, qsizetype caret)
{
    editor_.select(anchor, caret);
    afterCaretMove();
}

bool TIntSpinEdit::replaceRange(qsizetype start, qsizetype end, const QString &text)
{
    bool changed = false;
    applyEdit([&](core::FieldEditor &e) {
        e.select(start, end);
        // An empty text deletes the range, any other text is inserted in Insert mode whatever the
        // shared mode is. The result says whether the editor accepted it.
        changed = text.isEmpty() ? e.deleteSelection() : e.insertText(text, core::EditMode::Insert);
    });
    return changed;
}

void TIntSpinEdit::ensureCaretVisible()
{
    const QRect area = textAreaRect();
    // The usable width keeps the margins and one pixel for the caret: a 79-pixel area leaves 76.
    const int width = std::max(1, area.width() - 2 * kTextMargin - 1);
    const int caret = fontMetrics().horizontalAdvance(editor_.text().left(editor_.caret()));
    const int textWidth = fontMetrics().horizontalAdvance(editor_.text());
    // A caret past the right edge scrolls the text so it sits at that edge; a caret left of the
    // scroll scrolls back to it. With 200 pixels of text and the caret at its end, scroll_ becomes
    // 124.
    if (caret - scroll_ > width)
        scroll_ = caret - width;
    else if (caret < scroll_)
        scroll_ = caret;
    // Never leave empty space on the right while text is scrolled off on the left.
    scroll_ = std::max(0, std::min(scroll_, std::max(0, textWidth - width)));
}

// ---------------------------------------------------------------------------------------------
// Editing

void TIntSpinEdit::edited(const QString &before)
{
    // A caret move is always handled, but OnChange and the text event are sent only when the text
    // itself differs.
    const bool changed = before != editor_.text();
    afterCaretMove();
    if (changed) {
        if (QAccessible::isActive()) {
            // The update reports the whole old and new text, from position 0.
            QAccessibleTextUpdateEvent event(this, 0, before, editor_.text());
            QAccessible::updateAccessibility(&event);
        }
        emit OnChange();
    }
}

void TIntSpinEdit::afterCaretMove()
{
    // Scrolling comes before the repaint so the repaint shows the new scroll.
    ensureCaretVisible();
    if (hasFocus())
        restartCaretBlink();
    update();
    if (QAccessible::isActive()) {
        // Screen readers follow the caret and read out what becomes selected.
        QAccessibleTextCursorEvent cursor(this, int(editor_.caret()));
        QAccessible::updateAccessibility(&cursor);
        // An empty selection is one and the same wherever the caret is.
        const QPair<qsizetype, qsizetype> selection =
            editor_.hasSelection() ? qMakePair(editor_.selectionStart(), editor_.selectionEnd())
                                   : qMakePair(qsizetype(-1), qsizetype(-1));
        // (-1, -1) stands for no selection, so caret moves with nothing selected announce no
        // selection after the first.
        if (selection != announcedSelection_) {
            announcedSelection_ = selection;
            QAccessibleTextSelectionEvent selected(this, int(editor_.selectionStart()),
                                                   int(editor_.selectionEnd()));
            QAccessible::updateAccessibility(&selected);
        }
    }
}

void TIntSpinEdit::stepBy(int amount)
{
    applyEdit([&](core::FieldEditor &e) { e.step(amount, bounds_); });
    if (QAccessible::isActive()) {
        // The value announced is read back from the text after the step, so it is the value the
        // field shows.
        QAccessibleValueChangeEvent event(this, core::readFieldValue(editor_.text()).value);
        QAccessible::updateAccessibility(&event);
    }
}

void TIntSpinEdit::cut()
{
    // Without a selection, cut leaves both the field and the clipboard as they were.
    if (!editor_.hasSelection())
        return;
    copy();
    applyEdit([](core::FieldEditor &e) { e.deleteSelection(); });
}

void TIntSpinEdit::copy() const
{
    if (editor_.hasSelection())
        QGuiApplication::clipboard()->setText(editor_.selectedText());
}

void TIntSpinEdit::paste()
{
    const QString text = clipboardText();
    applyEdit([&](core::FieldEditor &e) { e.insertText(text, sharedEditMode); });
}

void TIntSpinEdit::commit()
{
    const core::CommitResult result = core::commitField(editor_.text(), committed_, bounds_);
    committed_ = result.committed;
    // The commit's text replaces the field only when it differs, so an unchanged field goes
    // through no edit.
    if (result.text != editor_.text())
        setText(result.text);
}

QMenu *TIntSpinEdit::createContextMenu(QWidget *parent)
{
    // The caller owns the menu through its parent; popupContextMenu has it deleted when it closes.
    auto *menu = new QMenu(parent ? parent : this);
    const bool selection = editor_.hasSelection();
    // Enabled states are fixed when the menu is built; a new menu is built for each popup.
    auto add = [&](const QString &label, bool enabled, auto &&act) {
        QAction *action = menu->addAction(label);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, act);
    };
    // Wraps a FieldEditor operation so that its menu entry runs it through applyEdit.
    auto edit = [this](auto &&op) { return [this, op] { applyEdit(op); }; };
    add(tr("&Undo"), editor_.canUndo(), edit([](core::FieldEditor &e) { e.undo(sharedEditMode); }));
    menu->addSeparator();
    add(tr("Cu&t"), selection, [this] { cut(); });
    add(tr("&Copy"), selection, [this] { copy(); });
    // Paste is offered only while the clipboard holds text when the menu is built.
    add(tr("&Paste"), !clipboardText().isEmpty(), [this] { paste(); });
    add(tr("&Delete"), selection, edit([](core::FieldEditor &e) { e.deleteSelection(); }));
    menu->addSeparator();
    add(tr("Select &All"), !editor_.text().isEmpty(),
        edit([](core::FieldEditor &e) { e.selectAll(); }));
    return menu;
}

void TIntSpinEdit::popupContextMenu(const QPoint &globalPosition)
{
    QMenu *menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

// ---------------------------------------------------------------------------------------------
// Keyboard

void TIntSpinEdit::keyPressEvent(QKeyEvent *event)
{
    // The keypad modifier is dropped so keypad keys obey the same Shift and Ctrl tests as the main
    // keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;

    switch (event->key()) {
    case Qt::Key_Up:
        // The step keys work whatever the modifiers: arrows step by lineSize_, page keys by
        // pageSize_.
        stepBy(lineSize_);
        return;
    case Qt::Key_Down:
        stepBy(-lineSize_);
        return;
    case Qt::Key_PageUp:
        stepBy(pageSize_);
        return;
    case Qt::Key_PageDown:
        stepBy(-pageSize_);
        return;
    case Qt::Key_Left:
        // Ctrl moves by word and Shift extends the selection, here and for Right, Home and End.
        editor_.moveCaret(ctrl ? core::CaretMove::WordLeft : core::CaretMove::Left, shift);
        afterCaretMove();
        return;
    case Qt::Key_Right:
        editor_.moveCaret(ctrl ? core::CaretMove::WordRight : core::CaretMove::Right, shift);
        afterCaretMove();
        return;
    case Qt::Key_Home:
        editor_.moveCaret(core::CaretMove::Home, shift);
        afterCaretMove();
        return;
    case Qt::Key_End:
        editor_.moveCaret(core::CaretMove::End, shift);
        afterCaretMove();
        return;
    case Qt::Key_Backspace:
        applyEdit([](core::FieldEditor &e) { e.deleteBackward(); });
        return;
    case Qt::Key_Delete:
        // Shift+Delete cuts, Ctrl+Insert copies, Shift+Insert pastes and Insert alone toggles the
        // shared mode. Other combinations only repaint, which also redraws the caret in its new
        // shape.
        if (shift)
            cut();
        else
            applyEdit([](core::FieldEditor &e) { e.deleteForward(); });
        return;
    case Qt::Key_Insert:
        if (ctrl && !shift)
            copy();
        else if (shift && !ctrl)
            paste();
        else if (!mods)
            setEditMode(sharedEditMode == core::EditMode::Insert ? core::EditMode::Overwrite
                                                                 : core::EditMode::Insert);
        update();
        return;
    case Qt::Key_Escape:
        editor_.clearSelection();
        afterCaretMove();
        return;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // Enter and Return are passed on to the parent.
        event->ignore();
        return;
    default:
        break;
    }

    // The clipboard shortcuts need Ctrl alone, with neither Alt nor Shift.
    if (ctrl && !alt && !shift) {
        switch (event->key()) {
        case Qt::Key_X:
            cut();
            return;
        case Qt::Key_C:
            copy();
            return;
        case Qt::Key_V:
            paste();
            return;
        case Qt::Key_A:
            editor_.selectAll();
            afterCaretMove();
            return;
        default:
            break;
        }
    }

    const QString typed = event->text();
    // Only text whose first character is printable, typed without Ctrl or Alt, is taken; each of
    // its characters is typed in turn.
    if (!ctrl && !alt && !typed.isEmpty() && typed.at(0).isPrint()) {
        applyEdit([&](core::FieldEditor &e) {
            for (const QChar c : typed)
                e.typeCharacter(c, sharedEditMode);
        });
        return; // a refused character is dropped silently
    }
    // Any other key goes on to the parent.
    event->ignore();
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TIntSpinEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // Other buttons are accepted and do nothing on the press; the right button opens the menu
        // on release.
        event->accept();
        return;
    }
    const QPoint at = event->position().toPoint();
    const core::SpinPart part = spinPartAt(at);
    if (part != core::SpinPart::None) {
        if (!hasFocus())
            setFocus(Qt::OtherFocusReason);
        pressedPart_ = part;
        pointerOnPressedPart_ = true;
        stepPart(part);
        // The first repeat waits 200 ms longer than the rest: with interval_ at 50, steps come 250
        // ms after the press and every 50 ms after that.
        repeatTimer_.start(interval_ + 200);
        update();
        return;
    }
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // Shift+click extends the selection from its anchor.
    editor_.setCaret(positionAt(at.x()), event->modifiers() & Qt::ShiftModifier);
    selecting_ = true;
    afterCaretMove();
}

void TIntSpinEdit::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // While the button is held, moving only tracks whether the pointer is over the pressed part.
    // Off it, the part is drawn raised and repeats skip their step, but the press goes on.
    if (pressedPart_ != core::SpinPart::None) {
        const bool on = spinPartAt(at) == pressedPart_;
        if (on != pointerOnPressedPart_) {
            pointerOnPressedPart_ = on;
            update(spinButtonRect());
        }
        return;
    }
    // The cursor is an arrow over the button and an I-beam elsewhere; it is set only when it
    // changes.
    const Qt::CursorShape shape = spinButtonRect().contains(at) ? Qt::ArrowCursor : Qt::IBeamCursor;
    if (cursor().shape() != shape)
        setCursor(shape);
    // Dragging selects only after a press in the text, while the left button is held.
    if (selecting_ && (event->buttons() & Qt::LeftButton)) {
        editor_.setCaret(positionAt(at.x()), true);
        afterCaretMove();
    }
}

void TIntSpinEdit::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // A left release ends both a drag selection and a spin press.
        selecting_ = false;
        endSpinPress();
        return;
    }
    if (event->button() == Qt::RightButton && textAreaRect().contains(at))
        popupContextMenu(event->globalPosition().toPoint());
}

void TIntSpinEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (spinButtonRect().contains(event->position().toPoint())) {
        // A double click arrives as press, release, double click, release; forwarding it makes the
        // second click step again.
        mousePressEvent(event); // a quick second press on the button is another press
        return;
    }
    // A double click in the text selects all of it, not a word.
    editor_.selectAll();
    selecting_ = false;
    afterCaretMove();
}

void TIntSpinEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The mouse opens the menu on release (see mouseReleaseEvent); the keyboard at the caret.
    if (event->reason() != QContextMenuEvent::Mouse)
        popupContextMenu(mapToGlobal(QPoint(textX(editor_.caret()), height() / 2)));
    event->accept();
}

void TIntSpinEdit::wheelEvent(QWheelEvent *event)
{
    // The wheel steps only the field that has the focus (the application sends it there).
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    // Small deltas, as from smooth-scrolling wheels, add up. The field steps once per full notch
    // and keeps the rest with its sign: three events of 40 give one step, on the third.
    wheelRemainder_ += event->angleDelta().y();
    while (wheelRemainder_ >= kWheelNotch) {
        wheelRemainder_ -= kWheelNotch;
        stepBy(lineSize_);
    }
    while (wheelRemainder_ <= -kWheelNotch) {
        wheelRemainder_ += kWheelNotch;
        stepBy(-lineSize_);
    }
    event->accept();
}

void TIntSpinEdit::stepPart(core::SpinPart part)
{
    if (part == core::SpinPart::Up) {
        // The step comes before the signal, so handlers see the new value. SpinPart::None does
        // nothing.
        stepBy(lineSize_);
        emit OnSpinBtnUpClick();
    } else if (part == core::SpinPart::Down) {
        stepBy(-lineSize_);
        emit OnSpinBtnDownClick();
    }
}

void TIntSpinEdit::repeatStep()
{
    // After the longer first delay the timer runs at interval_. It keeps running while the pointer
    // is off the part, stepping only while it is on it.
    repeatTimer_.setInterval(interval_);
    if (pointerOnPressedPart_)
        stepPart(pressedPart_);
}

void TIntSpinEdit::endSpinPress()
{
    repeatTimer_.stop();
    // The timer stops in every case; the button is repainted only if a part was held.
    if (pressedPart_ != core::SpinPart::None) {
        pressedPart_ = core::SpinPart::None;
        update(spinButtonRect());
    }
}

// ---------------------------------------------------------------------------------------------
// Focus

void TIntSpinEdit::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // A mouse click keeps the caret where it lands. A popup giving the focus back leaves the
    // selection as it was.
    if (autoSelect_ && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason)
        editor_.selectAll();
    restartCaretBlink();
    afterCaretMove();
}

void TIntSpinEdit::focusOutEvent(QFocusEvent *event)
{
    // Leaving the field hides the caret and ends any drag or spin press before the commit.
    caretTimer_.stop();
    caretShown_ = false;
    selecting_ = false;
    endSpinPress();
    // A popup menu borrows the focus for a moment; the field is not being left.
    if (event->reason() != Qt::PopupFocusReason)
        commit();
    update();
}

void TIntSpinEdit::restartCaretBlink()
{
    caretShown_ = true;
    // A rate of 0 or less leaves the caret shown without blinking.
    if (caretBlinkRate_ > 0)
        caretTimer_.start();
    else
        caretTimer_.stop();
}

void TIntSpinEdit::changeEvent(QEvent *event)
{
    // A new font changes text widths and the size hint, so the scroll and the layout are
    // recomputed.
    if (event->type() == QEvent::FontChange) {
        ensureCaretVisible();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Drag and drop: dropped text is inserted at the drop point, whole or not at all.

void TIntSpinEdit::dragEnterEvent(QDragEnterEvent *event)
{
    // Any text may enter; dragMoveEvent then accepts it only over the text area.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void TIntSpinEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasText() && textAreaRect().contains(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TIntSpinEdit::dropEvent(QDropEvent *event)
{
    // A refused drop leaves the field as it was, selection included.
    core::FieldEditor dropped = editor_;
    // The insert is tried on a copy of the editor. On success that copy replaces editor_ through
    // applyEdit.
    dropped.setCaret(positionAt(event->position().toPoint().x()));
    if (!dropped.insertText(event->mimeData()->text(), sharedEditMode))
        return;
    event->acceptProposedAction();
    applyEdit([&](core::FieldEditor &e) { e = std::move(dropped); });
}

// ---------------------------------------------------------------------------------------------
// Painting

void TIntSpinEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &pal = palette();
    // The panel is sunken, filled with the base colour when enabled and the window colour when
    // disabled.
    qDrawWinPanel(&painter, rect(), pal, true,
                  &pal.brush(isEnabled() ? QPalette::Base : QPalette::Window));

    const QRect area = textAreaRect();
    painter.save();
    painter.setClipRect(area);
    const QFontMetrics metrics = fontMetrics();
    const int baseline = area.top() + (area.height() - metrics.height() + 1) / 2 + metrics.ascent();
    const QString &text = editor_.text();
    painter.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(textX(0), baseline, text);

    // The selection is kept while the field has no focus, but shown only with it.
    if (hasFocus() && editor_.hasSelection()) {
        const int left = textX(editor_.selectionStart());
        const int right = textX(editor_.selectionEnd());
        // The band is inset one pixel top and bottom. The text is drawn again clipped to it in the
        // highlight colour, so only selected characters change colour.
        const QRect band(left, area.top() + 1, right - left, area.height() - 2);
        painter.fillRect(band, pal.brush(QPalette::Highlight));
        painter.setClipRect(band & area);
        painter.setPen(pal.color(QPalette::HighlightedText));
        painter.drawText(textX(0), baseline, text);
        painter.setClipRect(area);
    }
    if (hasFocus() && caretShown_) {
        const int x = textX(editor_.caret());
        const int top = baseline - metrics.ascent();
        // In overwrite mode the caret is a 2-pixel underline as wide as the character it will
        // replace. In insert mode, or at the end of the text, it is a 1-pixel bar the full height
        // of the line.
        if (sharedEditMode == core::EditMode::Overwrite && editor_.caret() < text.size()) {
            const int w = metrics.horizontalAdvance(text.at(editor_.caret()));
            painter.fillRect(QRect(x, baseline + metrics.descent() - 1, w, 2), pal.text());
        } else {
            painter.fillRect(QRect(x, top, 1, metrics.height()), pal.text());
        }
    }
    // Restoring removes the clip, so the button is drawn outside the text area.
    painter.restore();
    drawSpinButton(painter);
}

void TIntSpinEdit::drawSpinButton(QPainter &painter) const
{
    const QRect button = spinButtonRect();
    // The button is empty when the inner rect has no height, at 4 pixels high or less.
    if (button.isEmpty())
        return;
    const QPalette &pal = palette();
    // A part looks pressed only while the pointer is still on it.
    const bool upDown = pressedPart_ == core::SpinPart::Up && pointerOnPressedPart_;
    const bool downDown = pressedPart_ == core::SpinPart::Down && pointerOnPressedPart_;
    const QColor arrow =
        pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    const QPointF tl = button.topLeft();
    const QPointF br = QPointF(button.right() + 1, button.bottom() + 1);
    const QPointF tr(br.x(), tl.y());
    const QPointF bl(tl.x(), br.y());
    const qreal side = button.width();
    // The arrow is at least 2 pixels either side of its centre, and its height is 0.9 of that: a
    // 17-pixel button gives 3.4 and 3.06.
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

    painter.save();
    if (split_ == core::SpinSplit::Halves) {
        // The upper half gets the rounded-down half: a 17-pixel button splits into 8 above and 9
        // below.
        const QRect upper(button.left(), button.top(), button.width(), button.height() / 2);
        const QRect lower(button.left(), upper.bottom() + 1, button.width(),
                          button.height() - upper.height());
        qDrawWinButton(&painter, upper, pal, upDown, &pal.brush(QPalette::Button));
        qDrawWinButton(&painter, lower, pal, downDown, &pal.brush(QPalette::Button));
        // A pressed half's arrow moves one pixel right and down, as on a sunken button.
        const QPointF shift = upDown ? QPointF(1, 1) : QPointF();
        arrowAt(QRectF(upper).center() + shift, true);
        arrowAt(QRectF(lower).center() + (downDown ? QPointF(1, 1) : QPointF()), false);
        painter.restore();
        return;
    }

    // One raised square split along the diagonal from its lower-left to its upper-right corner.
    qDrawWinButton(&painter, button, pal, false, &pal.brush(QPalette::Button));
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Both triangles share the diagonal from lower left to upper right; the pressed one is shaded
    // Mid, and the square itself is never drawn sunken.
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
    // The dividing line, crisp: shadow above, highlight below.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPoint lowerLeft(button.left(), button.bottom());
    const QPoint upperRight(button.right(), button.top());
    painter.setPen(pal.color(QPalette::Dark));
    painter.drawLine(lowerLeft, upperRight);
    painter.setPen(pal.color(QPalette::Light));
    // A second line one pixel right of and below the first gives the lower triangle a light edge.
    painter.drawLine(lowerLeft + QPoint(1, 0), upperRight + QPoint(0, 1));
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The arrows sit a third and two thirds of the way down the diagonal from the top left, the
    // centroids of the upper and lower triangles.
    const QPointF up =
        tl + QPointF(side * 0.33, side * 0.33) + (upDown ? QPointF(1, 1) : QPointF());
    const QPointF down =
        tl + QPointF(side * 0.67, side * 0.67) + (downDown ? QPointF(1, 1) : QPointF());
    arrowAt(up, true);
    arrowAt(down, false);
    painter.restore();
}
