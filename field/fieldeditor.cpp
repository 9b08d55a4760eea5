// SPDX-License-Identifier: MIT
#include "field/fieldeditor.h"

#include <algorithm>

namespace field {

namespace {

// Only '0' to '9' count, not other Unicode digits.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

constexpr QChar kMinus = QLatin1Char('-');
constexpr QChar kSpace = QLatin1Char(' ');

} // namespace

// A digit is refused only directly in front of a minus. A minus needs the caret at 0 in a text
// without one, or a selection starting at 0: for "-5" with the caret at 0 and nothing selected,
// both '3' and '-' are refused.
bool isCharacterAccepted(const FieldEditor &editor, QChar c)
{
    const QString &text = editor.text();
    if (isAsciiDigit(c))
        return editor.caret() >= text.size() || text.at(editor.caret()) != kMinus;
    if (c == kMinus)
        return (editor.caret() == 0 && !text.contains(kMinus)) ||
               (editor.selectionStart() == 0 && editor.hasSelection());
    return false;
}

// A leading minus is judged against the text that will precede it, or, when inserting at the
// start, against the text that follows. With "-5" after the caret at 0, "-3" is refused. The rest
// must be all digits, and empty insertions are refused.
bool isInsertionAccepted(QStringView leftBefore, QStringView leftAfter, QStringView insertion)
{
    if (insertion.isEmpty())
        return false;
    QStringView digits(insertion);
    if (digits.front() == kMinus) {
        if ((leftBefore.isEmpty() ? leftAfter : leftBefore).startsWith(kMinus))
            return false;
        digits = digits.mid(1);
    }
    return std::all_of(digits.begin(), digits.end(), isAsciiDigit);
}

QString FieldEditor::selectedText() const
{
    return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

// keptHead_ and keptTail_ count the characters that every replaceText since the last call left
// untouched at each end, and only the middle is compared. So typing "5" over a selected "5"
// reports no text change. For example, "123" with "2" replaced by "45" keeps 1 and 1, so 1
// character is removed and 2 inserted from offset 1.
EditorChange FieldEditor::finishChange(const State &before)
{
    EditorChange change;
    if (keptHead_ != kUnchanged) {
        // Only the characters between the kept ones can differ.
        const qsizetype removed = before.text.size() - keptHead_ - keptTail_;
        const qsizetype inserted = text_.size() - keptHead_ - keptTail_;
        change.textChanged = QStringView(before.text).sliced(keptHead_, removed) !=
                             QStringView(text_).sliced(keptHead_, inserted);
        if (change.textChanged) {
            change.previousText = before.text;
            change.changeStart = keptHead_;
            change.removedLength = removed;
            change.insertedLength = inserted;
        }
        keptHead_ = keptTail_ = kUnchanged;
    }
    change.caretMoved = before.caret != caret_;
    const bool hadSelection = before.caret != before.anchor;
    // The selection changed if it appeared, vanished or moved either of its ends; a reversed
    // direction alone does not count.
    if (hadSelection != hasSelection()) {
        change.selectionChanged = true;
    } else if (hadSelection) {
        change.selectionChanged = std::min(before.caret, before.anchor) != selectionStart() ||
                                  std::max(before.caret, before.anchor) != selectionEnd();
    }
    return change;
}

// from and to are offsets in the text being replaced, so the tail is measured before text_ is
// reassigned. min keeps the smallest head and tail over all replacements in one change.
void FieldEditor::replaceText(QString text, qsizetype from, qsizetype to)
{
    keptHead_ = std::min(keptHead_, from);
    keptTail_ = std::min(keptTail_, text_.size() - to);
    text_ = std::move(text);
}

// An estimate: an entry holding 1,000,000 characters counts as sizeof(UndoEntry) + 32 + 2,000,000
// bytes.
std::size_t FieldEditor::bytesOf(const UndoEntry &entry)
{
    constexpr std::size_t kStringHeader = 32; // QString's shared header and the allocator's own
    return sizeof(UndoEntry) + kStringHeader + std::size_t(entry.text.size()) * sizeof(QChar);
}

// The total grows before the push, and trimming follows at once.
void FieldEditor::addUndoEntry(UndoEntry entry)
{
    undoBytes_ += bytesOf(entry);
    undo_.push_back(std::move(entry));
    trimUndoHistory();
}

// Lowering the limit trims at once; raising it drops nothing.
void FieldEditor::setUndoHistoryLimit(std::size_t bytes)
{
    undoLimit_ = bytes;
    trimUndoHistory();
}

// Dropping down to three quarters of the limit, not just below it, erases from the front of
// the history once in many edits rather than at every edit.
void FieldEditor::trimUndoHistory()
{
    // With a limit of 1000 bytes the target is 750. The newest entry is never erased, so a single
    // entry larger than the limit stays on its own.
    if (undoBytes_ <= undoLimit_ || undo_.empty())
        return;
    const std::size_t target = undoLimit_ - undoLimit_ / 4;
    auto kept = undo_.begin();
    while (kept + 1 != undo_.end() && undoBytes_ > target)
        undoBytes_ -= bytesOf(*kept++);
    undo_.erase(undo_.begin(), kept);
}

bool FieldEditor::typeCharacter(QChar c, EditMode mode)
{
    if (!isCharacterAccepted(*this, c))
        return false;
    return insertAccepted(QString(c), mode, true);
}

// Each character is judged on its own: refused ones are skipped and the rest typed, each with its
// own undo entry, and one change is reported for all.
EditorChange FieldEditor::typeText(const QString &typed, EditMode mode)
{
    const State before = state();
    for (const QChar c : typed)
        typeCharacter(c, mode);
    return finishChange(before);
}

EditorChange FieldEditor::insertText(const QString &text, EditMode mode)
{
    const State before = state();
    insertAccepted(text, mode, true);
    return finishChange(before);
}

EditorChange FieldEditor::dropText(qsizetype position, const QString &text, EditMode mode)
{
    const State before = state();
    placeCaret(position, false);
    // A refused drop, or one short of memory, leaves the field as it was.
    selectionBackUnlessDone(before, [&] { return insertAccepted(text, mode, true); });
    return finishChange(before);
}

// Only judges, changing nothing. With "12", position 0, overwriting and "-", the '2' is left after
// the insertion and nothing before it, so "-" is accepted and would give "-2".
bool FieldEditor::acceptsDrop(qsizetype position, const QString &text, EditMode mode) const
{
    // As dropText: the caret placed at the position, nothing selected, the text inserted there
    // or (overwriting) over the character after it.
    const qsizetype from = std::clamp<qsizetype>(position, 0, text_.size());
    const qsizetype overwritten = mode == EditMode::Overwrite && from < text_.size() ? 1 : 0;
    const QStringView now(text_);
    return isInsertionAccepted(now.first(from), now.sliced(from + overwritten), text);
}

// An empty text deletes the range. An empty range with an empty text, or a refused text, leaves
// the old caret and selection.
EditorChange FieldEditor::replaceRange(qsizetype start, qsizetype end, const QString &text)
{
    const State before = state();
    placeSelection(start, end);
    selectionBackUnlessDone(before, [&] {
        return text.isEmpty() ? removeSelection() : insertAccepted(text, EditMode::Insert, true);
    });
    return finishChange(before);
}

// Only the caret and anchor are put back, so an edit that fails or throws has to leave the text
// unchanged itself.
template <typename Edit> void FieldEditor::selectionBackUnlessDone(const State &before, Edit edit)
{
    const auto putBack = [&] {
        caret_ = before.caret;
        anchor_ = before.anchor;
    };
    try {
        if (!edit())
            putBack();
    } catch (...) {
        putBack();
        throw;
    }
}

// Grows by doubling, or by just enough: 10 entries with room for 10 and 2 more needed reserve 20.
// The edit's pushes then fit without reallocating.
void FieldEditor::makeRoomForUndo(std::size_t entries)
{
    if (undo_.capacity() - undo_.size() < entries)
        undo_.reserve(std::max(undo_.size() * 2, undo_.size() + entries));
}

// Steps of inserting: work out what the selection (or, overwriting, the character after the
// caret) leaves; judge the insertion against that; only if it is accepted delete and insert.
// Here and in removeRange() whatever may fail for want of memory (the new text, the undo
// entries and their room) comes first, so that such a failure leaves the field as it was.
bool FieldEditor::insertAccepted(const QString &insertion, EditMode mode, bool record)
{
    qsizetype from = selectionStart();
    qsizetype to = selectionEnd();
    // Overwriting with no selection takes the next character too, except at the end, where it
    // inserts.
    if (from == to && mode == EditMode::Overwrite && to < text_.size())
        ++to;
    const QStringView now(text_);
    if (!isInsertionAccepted(now.first(from), now.sliced(to), insertion))
        return false;
    // In one pass (the text before stays, for the change to report); a text replaced whole
    // shares the inserted one.
    QString result;
    if (from == 0 && to == text_.size()) {
        result = insertion;
    } else {
        // The exact size is reserved, so the three appends never reallocate.
        result.reserve(text_.size() - (to - from) + insertion.size());
        result.append(now.first(from)).append(insertion).append(now.sliced(to));
    }
    // A deletion is recorded only when something is removed, and its copy of the text is made
    // before anything changes.
    const bool recordDeletion = record && from < to;
    UndoEntry deletion;
    if (recordDeletion)
        deletion = deletionEntry(from, to);
    if (record)
        makeRoomForUndo(2);
    // The deletion goes in before the insertion, so undo takes the insertion back first and
    // restores the old text on a second undo.
    if (recordDeletion)
        addUndoEntry(std::move(deletion));
    replaceText(std::move(result), from, to);
    caret_ = anchor_ = from + insertion.size();
    if (record)
        addUndoEntry({UndoEntry::Kind::Inserted, from, insertion});
    return true;
}

UndoEntry FieldEditor::deletionEntry(qsizetype from, qsizetype to) const
{
    // beforeMinus notes whether a minus directly followed the range; wouldPrecedeNewMinus reads
    // it.
    return {UndoEntry::Kind::Deleted, from, text_.mid(from, to - from),
            to < text_.size() && text_.at(to) == kMinus};
}

// An empty or reversed range does nothing and records nothing.
void FieldEditor::removeRange(qsizetype from, qsizetype to, bool record)
{
    if (from >= to)
        return;
    QString result = QString(text_).remove(from, to - from);
    if (record) {
        UndoEntry deletion = deletionEntry(from, to);
        makeRoomForUndo(1);
        addUndoEntry(std::move(deletion));
    }
    replaceText(std::move(result), from, to);
    caret_ = anchor_ = from;
}

bool FieldEditor::removeSelection()
{
    if (!hasSelection())
        return false;
    removeRange(selectionStart(), selectionEnd(), true);
    return true;
}

EditorChange FieldEditor::deleteSelection()
{
    const State before = state();
    removeSelection();
    return finishChange(before);
}

// With a selection, the selection goes; otherwise the character before the caret does. At 0
// nothing changes.
EditorChange FieldEditor::deleteBackward()
{
    const State before = state();
    if (!removeSelection() && caret_ > 0)
        removeRange(caret_ - 1, caret_, true);
    return finishChange(before);
}

EditorChange FieldEditor::deleteForward()
{
    const State before = state();
    if (!removeSelection() && caret_ < text_.size())
        removeRange(caret_, caret_ + 1, true);
    return finishChange(before);
}

// Whether putting a deleted text back would place it in front of a minus sign that did not
// follow it when it was deleted (overwriting first takes the character after its place).
bool FieldEditor::wouldPrecedeNewMinus(const UndoEntry &deletion, EditMode mode) const
{
    qsizetype next = deletion.position;
    if (mode == EditMode::Overwrite && next < text_.size())
        ++next;
    // Take a deleted "1" at 0 that had no minus after it, with the text now "-2": next is 0 and
    // holds a minus, so this returns true.
    return !deletion.beforeMinus && next < text_.size() && text_.at(next) == kMinus;
}

// An Inserted entry is taken back only where its text still stands. A Deleted one is put back only
// within the text and not in front of a new minus. It is reinserted unrecorded, so insertAccepted
// may still refuse it. Either way, the entry goes.
EditorChange FieldEditor::undo(EditMode mode)
{
    const State before = state();
    if (undo_.empty())
        return {};
    // The entry goes once it is taken back: short of memory, the field and its history stay.
    const UndoEntry entry = undo_.back();
    if (entry.kind == UndoEntry::Kind::Inserted) {
        if (QStringView(text_).mid(entry.position, entry.text.size()) == entry.text) {
            QString result = QString(text_).remove(entry.position, entry.text.size());
            replaceText(std::move(result), entry.position, entry.position + entry.text.size());
            caret_ = anchor_ = entry.position;
        }
    } else if (entry.position <= text_.size() && !wouldPrecedeNewMinus(entry, mode)) {
        caret_ = anchor_ = entry.position;
        selectionBackUnlessDone(before, [&] { return insertAccepted(entry.text, mode, false); });
    }
    // The same bytesOf that counted the entry in takes it out, so the total stays equal to the sum
    // over the history.
    undoBytes_ -= bytesOf(entry);
    undo_.pop_back();
    return finishChange(before);
}

EditorChange FieldEditor::moveCaret(CaretMove move, bool extendSelection)
{
    const State before = state();
    qsizetype target = caret_;
    switch (move) {
    case CaretMove::Left:
        // Without extending, Left and Right first collapse a selection onto its start or end.
        target = (hasSelection() && !extendSelection) ? selectionStart()
                                                      : std::max<qsizetype>(0, caret_ - 1);
        break;
    case CaretMove::Right:
        target = (hasSelection() && !extendSelection) ? selectionEnd()
                                                      : std::min(text_.size(), caret_ + 1);
        break;
    case CaretMove::WordLeft:
        // Words are separated by spaces only: skip the spaces, then the word.
        target = caret_;
        // In "12 34" with the caret at 5, WordLeft stops at 3. WordRight from 0 skips "12" and the
        // space, stopping at 3.
        while (target > 0 && text_.at(target - 1) == kSpace)
            --target;
        while (target > 0 && text_.at(target - 1) != kSpace)
            --target;
        break;
    case CaretMove::WordRight:
        target = caret_;
        while (target < text_.size() && text_.at(target) != kSpace)
            ++target;
        while (target < text_.size() && text_.at(target) == kSpace)
            ++target;
        break;
    case CaretMove::Home:
        target = 0;
        break;
    case CaretMove::End:
        target = text_.size();
        break;
    }
    placeCaret(target, extendSelection);
    return finishChange(before);
}

// Inner placement with no change report, clamped into the text. Without extending, the anchor
// follows and the selection collapses.
void FieldEditor::placeCaret(qsizetype position, bool extendSelection)
{
    caret_ = std::clamp<qsizetype>(position, 0, text_.size());
    if (!extendSelection)
        anchor_ = caret_;
}

void FieldEditor::placeSelection(qsizetype anchor, qsizetype caret)
{
    anchor_ = std::clamp<qsizetype>(anchor, 0, text_.size());
    caret_ = std::clamp<qsizetype>(caret, 0, text_.size());
}

EditorChange FieldEditor::setCaret(qsizetype position, bool extendSelection)
{
    const State before = state();
    placeCaret(position, extendSelection);
    return finishChange(before);
}

EditorChange FieldEditor::select(qsizetype anchor, qsizetype caret)
{
    const State before = state();
    placeSelection(anchor, caret);
    return finishChange(before);
}

EditorChange FieldEditor::selectAll()
{
    return select(0, text_.size());
}

EditorChange FieldEditor::clearSelection()
{
    const State before = state();
    anchor_ = caret_;
    return finishChange(before);
}

// Records no undo entry. The same text keeps the caret and selection; a new text puts the caret at
// 0.
EditorChange FieldEditor::writeText(const QString &text)
{
    const State before = state();
    if (text != text_) {
        replaceText(text, 0, text_.size());
        caret_ = anchor_ = 0;
    }
    return finishChange(before);
}

EditorChange FieldEditor::step(std::int32_t amount, core::FieldBounds bounds)
{
    const State before = state();
    const qsizetype selectionBegan = selectionStart();
    const std::int64_t value = core::readFieldValue(text_).value;
    // The sum is done in 64 bits and clamped only in the step's direction: "98" plus 5 with a
    // maximum of 100 becomes "100", but "150" minus 1 gives "149". Unreadable text steps from 0.
    const std::int64_t moved = value + amount;
    std::int64_t result = moved;
    if (amount >= 0 && moved >= bounds.max)
        result = bounds.max;
    else if (amount < 0 && moved <= bounds.min)
        result = bounds.min;
    const QString written = core::fieldNumberText(result);
    if (written != text_)
        replaceText(written, 0, text_.size());
    // The caret returns to where the selection began, or to 0 when the new text is shorter than
    // that.
    caret_ = anchor_ = selectionBegan <= text_.size() ? selectionBegan : 0;
    return finishChange(before);
}

} // namespace field
