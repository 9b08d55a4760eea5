// SPDX-License-Identifier: MIT
// The field editor driven by any sequence of the user's operations and the field's own writes.
// After each operation:
//  - what the editor reports as changed (text, caret, selection) is what changed, and the range
//    it reports the text changed in holds all that differs;
//  - caret and anchor lie within the text;
//  - an edit that is refused (it enters nothing in the history) changes nothing;
//  - an accepted insertion (typed, pasted, dropped or replacing a range) gives the text with
//    the replaced part (the selection, the range, or overwriting the character after the
//    caret) replaced by the inserted text, the caret after it;
//  - an undo removes exactly one entry of the history and either takes it back exactly (removes
//    the inserted text, or puts the deleted text back by the inserting rules) or changes
//    nothing else;
//  - as long as only keys were used (nothing pasted, dropped or replaced), the text is digits
//    with at most one minus sign, in front;
//  - a step writes a number within the 32-bit range, the caret inside the text, and neither a
//    step nor a commit enters anything in the history;
//  - a step up stops at the upper bound and a step down at the lower one: it moves the value by
//    its amount, or only as far as that bound, and never applies the other bound.
// After the last one, the undo history's count of the memory it holds matches its entries.

#include "field/fieldeditor.h"
#include "fuzz/fuzzinput.h"

#include <algorithm>
#include <limits>

namespace {

using field::EditMode;
using field::EditorChange;
using field::FieldEditor;

// The byte values of the operations; new ones go at the end, so saved inputs keep their meaning.
enum Op : std::uint8_t {
    Type,
    Paste,
    Backspace,
    Delete,
    DeleteSelection,
    Undo,
    Move,
    SetCaret,
    Select,
    SelectAll,
    ClearSelection,
    SwitchMode,
    Step,
    Commit,
    Drop,
    Replace,
    OpCount
};

// One operation and its arguments; named only when a check fails.
struct Operation {
    Op op = Type;
    QString text;
    qsizetype first = 0;
    qsizetype second = 0;
    bool extend = false;
    std::int32_t amount = 0;
    core::FieldBounds bounds;
};

QString nameOf(const Operation &o)
{
    static const char *const names[] = {"type",   "paste",      "backspace", "delete",
                                        "cut",    "undo",       "move",      "caret",
                                        "select", "select all", "clear",     "switch",
                                        "step",   "commit",     "drop at",   "replace range"};
    QString name = QString::fromLatin1(names[o.op]);
    switch (o.op) {
    case Move:
    case SetCaret:
        return name + QStringLiteral(" %1%2").arg(o.first).arg(o.extend ? " extending" : "");
    case Select:
        return name + QStringLiteral(" %1..%2").arg(o.first).arg(o.second);
    case Step:
        return name + QStringLiteral(" %1 within %2..%3")
                          .arg(o.amount)
                          .arg(o.bounds.min)
                          .arg(o.bounds.max);
    case Drop:
        name += QStringLiteral(" %1").arg(o.first);
        break;
    case Replace:
        name += QStringLiteral(" %1..%2").arg(o.first).arg(o.second);
        break;
    default:
        break;
    }
    if (o.op == Type || o.op == Paste || o.op == Drop || o.op == Replace) {
        name += QStringLiteral(" \"%1\" (").arg(o.text);
        for (const QChar c : o.text)
            name += QStringLiteral(" U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        name += QStringLiteral(" )");
    }
    return name;
}

// The editor's state. The history changes only at its end, so its size and its last two
// entries stand for all of it.
struct Snapshot {
    QString text;
    qsizetype caret;
    qsizetype anchor;
    std::size_t historySize;
    std::vector<field::UndoEntry> lastEntries; // at most two, oldest first

    explicit Snapshot(const FieldEditor &e)
        : text(e.text()), caret(e.caret()), anchor(e.anchor()), historySize(e.undoHistory().size()),
          lastEntries(e.undoHistory().end() - std::ptrdiff_t(std::min<std::size_t>(2, historySize)),
                      e.undoHistory().end())
    {
    }
    bool operator==(const Snapshot &) const = default;
    bool sameHistory(const FieldEditor &e) const
    {
        const Snapshot now(e);
        return now.historySize == historySize && now.lastEntries == lastEntries;
    }
};

QString describe(const Operation &o, const Snapshot &before, const FieldEditor &after)
{
    return QStringLiteral("%1: before \"%2\" caret %3 anchor %4 (%5 undo entries); after \"%6\" "
                          "caret %7 anchor %8 (%9 undo entries)")
        .arg(nameOf(o), before.text)
        .arg(before.caret)
        .arg(before.anchor)
        .arg(before.historySize)
        .arg(after.text())
        .arg(after.caret())
        .arg(after.anchor())
        .arg(after.undoHistory().size());
}

// Whether the range the change reports holds all that differs between the two texts.
bool holdsTheDifference(const EditorChange &change, const QString &before, const QString &after)
{
    const qsizetype start = change.changeStart;
    const qsizetype removed = change.removedLength;
    const qsizetype inserted = change.insertedLength;
    if (start < 0 || removed < 0 || inserted < 0 || start + removed > before.size() ||
        before.size() - removed + inserted != after.size())
        return false;
    const qsizetype tail = before.size() - start - removed;
    return QStringView(before).first(start) == QStringView(after).first(start) &&
           QStringView(before).last(tail) == QStringView(after).last(tail);
}

// What changed between two states, worked out here: the editor must report exactly this.
bool reportsTheChange(const EditorChange &change, const Snapshot &before, const FieldEditor &e)
{
    const bool hadSelection = before.caret != before.anchor;
    const bool selectionChanged =
        hadSelection != e.hasSelection() ||
        (hadSelection && (std::min(before.caret, before.anchor) != e.selectionStart() ||
                          std::max(before.caret, before.anchor) != e.selectionEnd()));
    const bool textChanged = before.text != e.text();
    return change.textChanged == textChanged && change.caretMoved == (before.caret != e.caret()) &&
           change.selectionChanged == selectionChanged &&
           (!textChanged || (change.previousText == before.text &&
                             holdsTheDifference(change, before.text, e.text())));
}

bool isKeyboardText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(i == 0 && c == QLatin1Char('-')))
            return false;
    }
    return true;
}

// A position: mostly near the text, sometimes far outside it either way.
qsizetype position(fuzz::Input &input)
{
    switch (input.byte() % 8) {
    case 0:
        return std::numeric_limits<qsizetype>::min();
    case 1:
        return std::numeric_limits<qsizetype>::max();
    case 2:
        return input.integer<qsizetype>();
    default:
        return qsizetype(input.byte()) - 8;
    }
}

qsizetype clamped(qsizetype position, const QString &text)
{
    return std::clamp<qsizetype>(position, 0, text.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input input(data, size);
    FieldEditor editor(QStringLiteral("0")); // as a field starts
    EditMode mode = EditMode::Insert;
    std::int32_t committed = 0;
    bool keysOnly = true;

    for (int count = 0; !input.empty() && count < 256; ++count) {
        const Snapshot before(editor);
        Operation o;
        o.op = Op(input.byte() % OpCount);
        EditorChange change;
        bool isEdit = false; // an edit: accepted if it entered something in history
        qsizetype from = -1; // an insertion of o.text replacing [from, to)
        qsizetype to = -1;
        const qsizetype selectionStart = std::min(before.caret, before.anchor);
        const qsizetype selectionEnd = std::max(before.caret, before.anchor);
        // Overwriting without a selection replaces the character after the insertion point.
        auto overwritten = [&](qsizetype at) {
            return at + (mode == EditMode::Overwrite && at < before.text.size() ? 1 : 0);
        };
        switch (o.op) {
        case Type: // mostly one character, as a key gives; sometimes a few, as an input method
            o.text = input.character();
            if (input.byte() % 8 == 0)
                o.text += input.text(3);
            change = editor.typeText(o.text, mode);
            isEdit = true;
            if (o.text.size() == 1) {
                from = selectionStart;
                to = selectionEnd != selectionStart ? selectionEnd : overwritten(from);
            }
            break;
        case Paste:
            o.text = input.text(12);
            change = editor.insertText(o.text, mode);
            isEdit = true;
            from = selectionStart;
            to = selectionEnd != selectionStart ? selectionEnd : overwritten(from);
            break;
        case Drop:
            o.first = position(input);
            o.text = input.text(12);
            change = editor.dropText(o.first, o.text, mode);
            isEdit = true;
            from = clamped(o.first, before.text);
            to = overwritten(from);
            break;
        case Replace:
            o.first = position(input);
            o.second = position(input);
            o.text = input.text(6);
            change = editor.replaceRange(o.first, o.second, o.text);
            isEdit = true;
            from = std::min(clamped(o.first, before.text), clamped(o.second, before.text));
            to = std::max(clamped(o.first, before.text), clamped(o.second, before.text));
            break;
        case Backspace:
            change = editor.deleteBackward();
            isEdit = true;
            break;
        case Delete:
            change = editor.deleteForward();
            isEdit = true;
            break;
        case DeleteSelection:
            change = editor.deleteSelection();
            isEdit = true;
            break;
        case Undo: {
            change = editor.undo(mode);
            // Exactly the newest entry is gone, and it was either taken back as it says or
            // dropped without changing anything else.
            const std::size_t left = before.historySize == 0 ? 0 : before.historySize - 1;
            FUZZ_CHECK(editor.undoHistory().size() == left &&
                           (left == 0 || (before.lastEntries.size() == 2 &&
                                          editor.undoHistory().back() == before.lastEntries[0])),
                       describe(o, before, editor));
            const bool unchanged = editor.text() == before.text && editor.caret() == before.caret &&
                                   editor.anchor() == before.anchor;
            if (before.historySize > 0 && !unchanged) {
                const field::UndoEntry &entry = before.lastEntries.back();
                QString expected = before.text;
                qsizetype caret = entry.position;
                if (entry.kind == field::UndoEntry::Kind::Inserted) {
                    expected.remove(entry.position, entry.text.size());
                } else {
                    expected.replace(entry.position, overwritten(entry.position) - entry.position,
                                     entry.text);
                    caret += entry.text.size();
                }
                FUZZ_CHECK(editor.text() == expected && editor.caret() == caret &&
                               editor.anchor() == caret,
                           describe(o, before, editor));
            }
            FUZZ_CHECK(before.historySize > 0 || unchanged, describe(o, before, editor));
            break;
        }
        case Move: {
            const std::uint8_t b = input.byte();
            o.first = b % 6;
            o.extend = (b & 8) != 0;
            change = editor.moveCaret(field::CaretMove(o.first), o.extend);
            break;
        }
        case SetCaret:
            o.first = position(input);
            o.extend = input.flag();
            change = editor.setCaret(o.first, o.extend);
            break;
        case Select:
            o.first = position(input);
            o.second = position(input);
            change = editor.select(o.first, o.second);
            break;
        case SelectAll:
            change = editor.selectAll();
            break;
        case ClearSelection:
            change = editor.clearSelection();
            break;
        case SwitchMode:
            mode = mode == EditMode::Insert ? EditMode::Overwrite : EditMode::Insert;
            break;
        case Step: {
            o.amount = input.integer<std::int32_t>();
            if (input.flag()) {
                o.bounds.min = input.integer<std::int32_t>();
                o.bounds.max = input.integer<std::int32_t>();
            }
            change = editor.step(o.amount, o.bounds);
            const core::FieldReading written = core::readFieldValue(editor.text());
            FUZZ_CHECK(written.readable && editor.text() == QString::number(written.value) &&
                           editor.caret() == editor.anchor() && before.sameHistory(editor),
                       describe(o, before, editor));
            const std::int64_t moved =
                std::int64_t(core::readFieldValue(before.text).value) + o.amount;
            const bool up = o.amount >= 0;
            const bool withinBound = up ? moved <= o.bounds.max : moved >= o.bounds.min;
            FUZZ_CHECK(withinBound ? written.value == moved
                                   : written.value == (up ? o.bounds.max : o.bounds.min),
                       describe(o, before, editor));
            break;
        }
        case Commit: {
            const core::CommitResult result = core::commitField(editor.text(), committed);
            committed = result.committed;
            change = editor.writeText(result.text);
            FUZZ_CHECK(before.sameHistory(editor), describe(o, before, editor));
            break;
        }
        case OpCount:
            break;
        }

        FUZZ_CHECK(reportsTheChange(change, before, editor),
                   describe(o, before, editor) +
                       QStringLiteral("; reported text %1 caret %2 selection %3")
                           .arg(change.textChanged)
                           .arg(change.caretMoved)
                           .arg(change.selectionChanged));
        FUZZ_CHECK(editor.caret() >= 0 && editor.caret() <= editor.text().size() &&
                       editor.anchor() >= 0 && editor.anchor() <= editor.text().size(),
                   describe(o, before, editor));
        const bool accepted = isEdit && editor.undoHistory().size() > before.historySize;
        if (isEdit && !accepted)
            FUZZ_CHECK(Snapshot(editor) == before, describe(o, before, editor));
        if (accepted && from >= 0 && !o.text.isEmpty()) {
            const QString expected = QString(before.text).replace(from, to - from, o.text);
            FUZZ_CHECK(editor.text() == expected && editor.caret() == from + o.text.size() &&
                           editor.anchor() == editor.caret(),
                       describe(o, before, editor));
        }
        if (accepted && (o.op == Paste || o.op == Drop || o.op == Replace))
            keysOnly = false;
        if (keysOnly)
            FUZZ_CHECK(isKeyboardText(editor.text()), describe(o, before, editor));
    }
    // The history's own count of the memory it holds (its bound) matches its entries.
    std::size_t held = 0;
    for (const field::UndoEntry &entry : editor.undoHistory())
        held += FieldEditor::bytesOf(entry);
    FUZZ_CHECK(held == editor.undoHistoryBytes(),
               QStringLiteral("undo history counted at %1 bytes, its entries hold %2")
                   .arg(editor.undoHistoryBytes())
                   .arg(held));
    return 0;
}
