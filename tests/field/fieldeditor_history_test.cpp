// SPDX-License-Identifier: MIT
// The editing model's undo history is bounded by the memory it holds: the newest entries are
// kept, the oldest dropped, and undo of the entries kept works as if nothing had been dropped.

#include "fieldeditor_cases.h"
#include "printers.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

namespace {

using editortest::editorFrom;
using editortest::Ins;
using editortest::notationOf;
using field::FieldEditor;
using field::UndoEntry;

constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();

std::size_t sumOfEntries(const FieldEditor &editor)
{
    const std::vector<UndoEntry> &history = editor.undoHistory();
    return std::accumulate(
        history.begin(), history.end(), std::size_t(0),
        [](std::size_t sum, const UndoEntry &e) { return sum + FieldEditor::bytesOf(e); });
}

// A session of typing with some corrections: digits, a Backspace after every seventh, a
// selection replaced now and then.
void edit(FieldEditor &editor, int keys)
{
    for (int i = 0; i < keys; ++i) {
        if (i % 7 == 6) {
            editor.deleteBackward();
        } else if (i % 50 == 49) {
            editor.select(0, 3);
            editor.insertText(QStringLiteral("42"), Ins);
        } else {
            editor.typeText(QString(QChar(u'0' + i % 10)), Ins);
        }
    }
}

TEST(UndoHistoryLimit, KeepsTheNewestEntriesAndUndoesThemAsBefore)
{
    constexpr std::size_t kLimit = 4000;
    FieldEditor bounded = editorFrom("|");
    bounded.setUndoHistoryLimit(kLimit);
    FieldEditor unbounded = editorFrom("|");
    unbounded.setUndoHistoryLimit(kUnbounded);
    edit(bounded, 2000);
    edit(unbounded, 2000);

    ASSERT_EQ(bounded.text(), unbounded.text());
    EXPECT_LE(bounded.undoHistoryBytes(), kLimit);
    EXPECT_GE(bounded.undoHistoryBytes(), kLimit / 2); // trimmed, not emptied
    EXPECT_EQ(bounded.undoHistoryBytes(), sumOfEntries(bounded));
    const std::vector<UndoEntry> &kept = bounded.undoHistory();
    const std::vector<UndoEntry> &all = unbounded.undoHistory();
    ASSERT_LT(kept.size(), all.size());
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), all.end() - std::ptrdiff_t(kept.size())));

    for (std::size_t i = kept.size(); i > 0; --i) {
        bounded.undo(Ins);
        unbounded.undo(Ins);
        ASSERT_EQ(notationOf(bounded), notationOf(unbounded)) << i << " entries left";
    }
    EXPECT_FALSE(bounded.canUndo());
    EXPECT_EQ(bounded.undoHistoryBytes(), 0u);
    EXPECT_FALSE(bounded.undo(Ins).any());
}

TEST(UndoHistoryLimit, KeepsTheNewestEntryHoweverLarge)
{
    FieldEditor editor = editorFrom("|");
    editor.setUndoHistoryLimit(1000);
    const QString digits(10000, QLatin1Char('7'));
    editor.typeText(QStringLiteral("5"), Ins);
    editor.insertText(digits, Ins);
    ASSERT_EQ(editor.undoHistory().size(), 1u);

    EXPECT_TRUE(editor.undo(Ins).textChanged);
    EXPECT_EQ(notationOf(editor), QStringLiteral("5|"));

    // The next edit lets the large entry go.
    editor.insertText(digits, Ins);
    editor.typeText(QStringLiteral("1"), Ins);
    ASSERT_EQ(editor.undoHistory().size(), 1u);
    EXPECT_LE(editor.undoHistoryBytes(), 1000u);
}

TEST(UndoHistoryLimit, LoweringTheLimitTrimsAtOnce)
{
    FieldEditor editor = editorFrom("|");
    edit(editor, 1000);
    ASSERT_GT(editor.undoHistoryBytes(), 10000u);
    editor.setUndoHistoryLimit(10000);
    EXPECT_LE(editor.undoHistoryBytes(), 10000u);
    EXPECT_EQ(editor.undoHistoryBytes(), sumOfEntries(editor));
}

// Pasting a million digits over the whole text and deleting them again, cycle after cycle, holds
// the default limit at most; the newest paste can still be taken back.
TEST(UndoHistoryLimit, DefaultBoundsRepeatedLargePastes)
{
    FieldEditor editor = editorFrom("|");
    const QString digits(1000000, QLatin1Char('3'));
    for (int cycle = 0; cycle < 6; ++cycle) {
        editor.selectAll();
        editor.insertText(digits, Ins);
        editor.selectAll();
        editor.deleteSelection();
    }
    EXPECT_LE(editor.undoHistoryBytes(), FieldEditor::kDefaultUndoLimit);
    EXPECT_TRUE(editor.undo(Ins).textChanged);
    EXPECT_EQ(editor.text(), digits);
}

} // namespace
