/*
 * Keeps a numeric field's text, a caret and an anchor (the selection lies between them), and a
 * stack of undo entries. Every insertion goes through insertAccepted. It works out what the
 * replaced range leaves, judges the insertion against that, and only then removes the range
 * through removeRange and inserts. Typed characters must first pass isCharacterAccepted. Recorded
 * edits push a Deleted entry for removed text and an Inserted entry for added text, and undo
 * reverses the newest entry. step and writeText rewrite the whole text without touching the
 * history.
 */
#include "core/fieldeditor.h"

#include <algorithm>

namespace core {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

constexpr QChar kMinus = QLatin1Char('-');
constexpr QChar kSpace = QLatin1Char(' ');

} // namespace

// A digit is refused only when it would go directly in front of a minus. A minus needs either the
// caret at 0 in a text that has no minus, or a selection starting at 0 that it will replace.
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

// remainingText is what the replaced range leaves behind. An empty insertion is refused, and a
// leading minus passes only where the remaining text does not already start with one: "-12" over
// "" passes, but over "-3" it fails.
bool isInsertionAccepted(const QString &remainingText, const QString &insertion)
{
    if (insertion.isEmpty())
        return false;
    QStringView digits(insertion);
    if (digits.front() == kMinus) {
        if (remainingText.startsWith(kMinus))
            return false;
        digits = digits.mid(1);
    }
    return std::all_of(digits.begin(), digits.end(), isAsciiDigit);
}

QString FieldEditor::selectedText() const
{
    return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

bool FieldEditor::typeCharacter(QChar c, EditMode mode)
{
    if (!isCharacterAccepted(*this, c))
        return false;
    return insertAccepted(QString(c), mode, true);
}

// Skips the per-character rules, so only isInsertionAccepted judges the text.
bool FieldEditor::insertText(const QString &text, EditMode mode)
{
    return insertAccepted(text, mode, true);
}

// Steps of inserting: work out what the selection (or, overwriting, the character after the
// caret) leaves; judge the insertion against that; only if it is accepted delete and insert.
bool FieldEditor::insertAccepted(const QString &insertion, EditMode mode, bool record)
{
    qsizetype from = selectionStart();
    qsizetype to = selectionEnd();
    // Overwriting with no selection takes the next character too, unless the caret is already at
    // the end.
    if (from == to && mode == EditMode::Overwrite && to < text_.size())
        ++to;
    // This is a copy, so text_ stays untouched until the insertion is accepted.
    const QString remaining = QString(text_).remove(from, to - from);
    if (!isInsertionAccepted(remaining, insertion))
        return false;
    // The Deleted entry goes in below the Inserted one, so the insertion comes back out on the
    // first undo and the old text returns on the second.
    removeRange(from, to, record);
    text_.insert(from, insertion);
    caret_ = anchor_ = from + insertion.size();
    if (record)
        undo_.push_back({UndoEntry::Kind::Inserted, from, insertion});
    return true;
}

// An empty or reversed range changes and records nothing.
void FieldEditor::removeRange(qsizetype from, qsizetype to, bool record)
{
    if (from >= to)
        return;
    if (record)
        undo_.push_back({UndoEntry::Kind::Deleted, from, text_.mid(from, to - from)});
    text_.remove(from, to - from);
    caret_ = anchor_ = from;
}

bool FieldEditor::deleteSelection()
{
    if (!hasSelection())
        return false;
    removeRange(selectionStart(), selectionEnd(), true);
    return true;
}

bool FieldEditor::deleteBackward()
{
    if (hasSelection())
        return deleteSelection();
    if (caret_ == 0)
        return false;
    removeRange(caret_ - 1, caret_, true);
    return true;
}

bool FieldEditor::deleteForward()
{
    if (hasSelection())
        return deleteSelection();
    if (caret_ >= text_.size())
        return false;
    removeRange(caret_, caret_ + 1, true);
    return true;
}

bool FieldEditor::undo(EditMode mode)
{
    if (undo_.empty())
        return false;
    // The entry is removed before the checks, so an entry that no longer fits is dropped and false
    // is returned.
    const UndoEntry entry = undo_.back();
    undo_.pop_back();
    if (entry.kind == UndoEntry::Kind::Inserted) {
        // An insertion is taken back only if its text still stands at its recorded place.
        if (QStringView(text_).mid(entry.position, entry.text.size()) != entry.text)
            return false;
        text_.remove(entry.position, entry.text.size());
        caret_ = anchor_ = entry.position;
        return true;
    }
    if (entry.position > text_.size())
        return false;
    caret_ = anchor_ = entry.position;
    // Deleted text is reinserted without being recorded, and the insertion rules may still refuse
    // it.
    return insertAccepted(entry.text, mode, false);
}

void FieldEditor::moveCaret(CaretMove move, bool extendSelection)
{
    qsizetype target = caret_;
    switch (move) {
    case CaretMove::Left:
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
        // In "12 34" with the caret at 5, WordLeft stops at 3.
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
    setCaret(target, extendSelection);
}

void FieldEditor::setCaret(qsizetype position, bool extendSelection)
{
    caret_ = std::clamp<qsizetype>(position, 0, text_.size());
    if (!extendSelection)
        anchor_ = caret_;
}

void FieldEditor::select(qsizetype anchor, qsizetype caret)
{
    anchor_ = std::clamp<qsizetype>(anchor, 0, text_.size());
    caret_ = std::clamp<qsizetype>(caret, 0, text_.size());
}

void FieldEditor::selectAll()
{
    select(0, text_.size());
}

void FieldEditor::clearSelection()
{
    anchor_ = caret_;
}

// Records no undo entry. An unchanged text keeps the caret and selection where they are.
void FieldEditor::writeText(const QString &text)
{
    if (text == text_)
        return;
    text_ = text;
    caret_ = anchor_ = 0;
}

void FieldEditor::step(std::int32_t amount, FieldBounds bounds)
{
    const qsizetype selectionBegan = selectionStart();
    const std::int64_t value = readFieldValue(text_).value;
    // The sum is done in 64 bits and clamped only in the step's direction: "98" plus 5 with a
    // maximum of 100 gives "100", but "150" minus 1 gives "149".
    const std::int64_t moved = value + amount;
    std::int64_t result = moved;
    if (amount >= 0 && moved >= bounds.max)
        result = bounds.max;
    else if (amount < 0 && moved <= bounds.min)
        result = bounds.min;
    writeText(fieldNumberText(result));
    // Overrides the caret that writeText set. The caret goes where the selection began, or to 0 if
    // that position lies past the new text.
    caret_ = anchor_ = selectionBegan <= text_.size() ? selectionBegan : 0;
}

} // namespace core
