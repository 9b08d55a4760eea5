// SPDX-License-Identifier: MIT
#pragma once

#include "core/fieldvalue.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace field {

// Insert or overwrite: one mode shared by every field of the application.
enum class EditMode { Insert, Overwrite };

// Where the caret goes for a caret movement.
enum class CaretMove { Left, Right, WordLeft, WordRight, Home, End };

// One entry of a field's undo history.
struct UndoEntry {
    enum class Kind { Inserted, Deleted };
    Kind kind = Kind::Inserted;
    qsizetype position = 0;
    QString text;
    bool beforeMinus = false; // a deletion: a minus sign followed the deleted text

    friend bool operator==(const UndoEntry &, const UndoEntry &) = default;
};

// What one operation changed, as the editor itself reports it: the view repaints, announces to
// assistive technology and signals a changed text from this alone.
struct EditorChange {
    bool textChanged = false;
    bool caretMoved = false;
    // The selected range changed. An empty selection is one and the same wherever the caret is.
    bool selectionChanged = false;
    QString previousText; // the text before the change, when it changed
    // Where it changed: the `removedLength` characters of previousText from `changeStart` became
    // the `insertedLength` characters of the text there, and all else stayed. The range may hold
    // unchanged characters at its ends.
    qsizetype changeStart = 0;
    qsizetype removedLength = 0;
    qsizetype insertedLength = 0;

    bool any() const { return textChanged || caretMoved || selectionChanged; }
};

// The editing state of one whole-number field and the rules by which the user may change it.
// Positions are 0-based and lie between characters: 0 is before the first character and
// text().size() after the last. The selection runs between the anchor and the caret.
// Every operation changes only this state; the widget shows it and the field commits it.
class FieldEditor {
public:
    FieldEditor() = default;
    explicit FieldEditor(QString text) : text_(std::move(text)) {}

    const QString &text() const { return text_; }
    qsizetype caret() const { return caret_; }
    qsizetype anchor() const { return anchor_; }
    bool hasSelection() const { return caret_ != anchor_; }
    qsizetype selectionStart() const { return std::min(caret_, anchor_); }
    qsizetype selectionEnd() const { return std::max(caret_, anchor_); }
    QString selectedText() const;
    const std::vector<UndoEntry> &undoHistory() const { return undo_; }
    bool canUndo() const { return !undo_.empty(); }

    // The undo history is bounded by the memory it holds, so that a long session or huge pastes
    // cannot grow it without end: once its entries hold more than the limit, the oldest are
    // dropped until they hold at most three quarters of it (the newest entry stays, however
    // large). Undo of the entries kept is not affected.
    static constexpr std::size_t kDefaultUndoLimit = std::size_t(4) << 20; // bytes
    std::size_t undoHistoryBytes() const { return undoBytes_; }
    void setUndoHistoryLimit(std::size_t bytes);
    // What one entry counts for: itself, its text and the text's header.
    static std::size_t bytesOf(const UndoEntry &entry);

    // Every operation below reports what it changed. A refused edit changes nothing, nor does
    // one that runs out of memory (its std::bad_alloc goes on to the caller).

    // --- the user's edits ---

    // Typed text, judged character by character by the typing rules and inserted by the
    // inserting rules; a refused character is dropped.
    EditorChange typeText(const QString &typed, EditMode mode);
    // Pasted text: inserted whole, or not at all.
    EditorChange insertText(const QString &text, EditMode mode);
    // Dropped text: inserted whole at `position`, or not at all (then the selection stays too).
    EditorChange dropText(qsizetype position, const QString &text, EditMode mode);
    // Whether dropText would insert `text` at `position` (it changes nothing when it would not).
    bool acceptsDrop(qsizetype position, const QString &text, EditMode mode) const;
    // Replaces the characters from `start` to `end` by `text` (an insertion: whole, by the
    // inserting rules in insert mode, or not at all; empty text: a deletion).
    EditorChange replaceRange(qsizetype start, qsizetype end, const QString &text);
    // Backspace: the selection, or else the character before the caret.
    EditorChange deleteBackward();
    // Delete: the selection, or else the character after the caret.
    EditorChange deleteForward();
    // Cut and the menu's Delete: the selection, if any.
    EditorChange deleteSelection();
    // Takes back the newest entry of the undo history. A deletion is taken back by inserting its
    // text again under the inserting rules; an entry that no longer matches the text is dropped:
    // an insertion no longer at its place, a deletion beyond the end of the text, or one that
    // would now stand in front of a minus sign it did not stand in front of (the field wrote its
    // text meanwhile; putting it back would make a text no key could have made).
    EditorChange undo(EditMode mode);

    // --- caret and selection ---
    EditorChange moveCaret(CaretMove move, bool extendSelection);
    EditorChange setCaret(qsizetype position, bool extendSelection = false);
    EditorChange select(qsizetype anchor, qsizetype caret);
    EditorChange selectAll(); // anchor at the start, caret after the last character
    EditorChange clearSelection();

    // --- the field's own writes: never entered in the undo history ---

    // Replaces the text (unless it is already shown), puts the caret at the start, selects nothing.
    EditorChange writeText(const QString &text);
    // A step by `amount` (positive: up, negative: down) from the text's value, as stepping does:
    // a step up stops at bounds.max, a step down at bounds.min, neither applies the other bound.
    // The caret then goes to where the selection began, if that is still inside the text.
    EditorChange step(std::int32_t amount, core::FieldBounds bounds);

private:
    struct State {
        QString text;
        qsizetype caret = 0;
        qsizetype anchor = 0;
    };
    State state() const { return {text_, caret_, anchor_}; }
    // Compares the state now with `before`: the one place where changes are worked out.
    EditorChange finishChange(const State &before);
    // Makes `text` the text: the text as it is with the characters from `from` to `to` replaced.
    // Notes where, for finishChange.
    void replaceText(QString text, qsizetype from, qsizetype to);

    void addUndoEntry(UndoEntry entry);
    void trimUndoHistory();
    bool typeCharacter(QChar c, EditMode mode);
    bool insertAccepted(const QString &insertion, EditMode mode, bool record);
    void removeRange(qsizetype from, qsizetype to, bool record);
    UndoEntry deletionEntry(qsizetype from, qsizetype to) const;
    // Room for that many more undo entries, so that recording them cannot fail.
    void makeRoomForUndo(std::size_t entries);
    // Runs `edit`; if it is refused (returns false) or throws (out of memory), puts the caret and
    // anchor back as they were `before`.
    template <typename Edit> void selectionBackUnlessDone(const State &before, Edit edit);
    bool wouldPrecedeNewMinus(const UndoEntry &deletion, EditMode mode) const;
    bool removeSelection();
    void placeCaret(qsizetype position, bool extendSelection);
    void placeSelection(qsizetype anchor, qsizetype caret);

    QString text_;
    qsizetype caret_ = 0;
    qsizetype anchor_ = 0;
    // Since the last change was reported, the text has kept this many characters at its start
    // and at its end (kUnchanged: it was not replaced).
    static constexpr qsizetype kUnchanged = std::numeric_limits<qsizetype>::max();
    qsizetype keptHead_ = kUnchanged;
    qsizetype keptTail_ = kUnchanged;
    std::vector<UndoEntry> undo_;
    std::size_t undoBytes_ = 0; // what the entries of undo_ hold, by bytesOf()
    std::size_t undoLimit_ = kDefaultUndoLimit;
};

// The typing rules for one character, given the text, caret and selection before it.
bool isCharacterAccepted(const FieldEditor &editor, QChar c);

// The inserting rule for the text to insert, given the text left once the selection (or the
// overwritten character) is gone, as its part before the place of insertion and its part after:
// an optional leading "-" the text left does not already begin with, then ASCII digits only.
bool isInsertionAccepted(QStringView leftBefore, QStringView leftAfter, QStringView insertion);

} // namespace field
