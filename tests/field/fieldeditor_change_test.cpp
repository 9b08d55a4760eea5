// SPDX-License-Identifier: MIT
// The editing model's report of where an edit changed the text: the range the field measures
// again, for each kind of edit and for several edits in one operation.

#include "fieldeditor_cases.h"
#include "rownames.h"

#include <functional>
#include <ostream>

namespace {

using namespace editortest;
using field::EditorChange;
using field::FieldEditor;

// An edit, and the range it is to report: `removed` characters from `start` replaced by
// `inserted` ones.
struct ChangeCase {
    const char *name;
    const char *before;
    std::function<EditorChange(FieldEditor &)> edit;
    qsizetype start, removed, inserted;
};

void PrintTo(const ChangeCase &c, std::ostream *os)
{
    *os << c.name << " on " << c.before;
}

class ChangeRange : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeRange, HoldsWhatTheEditReplaced)
{
    const ChangeCase &c = GetParam();
    FieldEditor editor = editorFrom(c.before);
    const EditorChange change = c.edit(editor);
    ASSERT_TRUE(change.textChanged);
    // All else is the same before and after.
    const QStringView before(change.previousText);
    const QStringView after(editor.text());
    const qsizetype tail = before.size() - c.start - c.removed;
    EXPECT_EQ(before.size() - c.removed + c.inserted, after.size());
    EXPECT_EQ(before.first(c.start), after.first(c.start));
    EXPECT_EQ(before.last(tail), after.last(tail));
    EXPECT_EQ(change.changeStart, c.start);
    EXPECT_EQ(change.removedLength, c.removed);
    EXPECT_EQ(change.insertedLength, c.inserted);
}

EditorChange typeIns(FieldEditor &e, const char *typed)
{
    return e.typeText(QString::fromUtf8(typed), Ins);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Edits, ChangeRange, testing::Values(
    ChangeCase{"TypedAtTheEnd",         "12|",    [](FieldEditor &e) { return typeIns(e, "3"); },  2, 0, 1},
    ChangeCase{"TypedOverTheSelection", "1[23]4", [](FieldEditor &e) { return typeIns(e, "5"); },  1, 2, 1},
    ChangeCase{"TypedOverwriting",      "1|23",   [](FieldEditor &e) { return e.typeText(QStringLiteral("5"), Ovr); }, 1, 1, 1},
    ChangeCase{"TwoTypedInOneGo",       "1|4",    [](FieldEditor &e) { return typeIns(e, "23"); }, 1, 0, 2},
    ChangeCase{"RefusedAfterAccepted",  "1|4",    [](FieldEditor &e) { return typeIns(e, "2x3"); }, 1, 0, 2},
    ChangeCase{"MinusPastedOverAll",    "[12]",   [](FieldEditor &e) { return e.insertText(QStringLiteral("-5"), Ins); }, 0, 2, 2},
    ChangeCase{"Backspace",             "12|3",   [](FieldEditor &e) { return e.deleteBackward(); }, 1, 1, 0},
    ChangeCase{"Delete",                "1|23",   [](FieldEditor &e) { return e.deleteForward(); },  1, 1, 0},
    ChangeCase{"RangeReplaced",         "|1234",  [](FieldEditor &e) { return e.replaceRange(1, 3, QStringLiteral("9")); }, 1, 2, 1},
    ChangeCase{"UndoOfATypedDigit",     "12|",    [](FieldEditor &e) { typeIns(e, "3"); return e.undo(Ins); }, 2, 1, 0},
    ChangeCase{"UndoOfADeletion",       "1[23]4", [](FieldEditor &e) { e.deleteSelection(); return e.undo(Ins); }, 1, 0, 2},
    ChangeCase{"WrittenByTheField",     "123|",   [](FieldEditor &e) { return e.writeText(QStringLiteral("45")); }, 0, 3, 2},
    ChangeCase{"Stepped",               "9|",     [](FieldEditor &e) { return e.step(1, {0, 100}); }, 0, 1, 2}
), rownames::ByName());
// clang-format on

TEST(ChangeRange, NothingReportedWhenTheTextStaysTheSame)
{
    FieldEditor editor = editorFrom("1|23");
    EXPECT_FALSE(editor.typeText(QStringLiteral("2"), Ovr).textChanged); // "2" over "2"
    EXPECT_FALSE(editor.writeText(QStringLiteral("123")).textChanged);
    // The next edit reports its own range only.
    const EditorChange change = editor.deleteForward(); // "12|3"
    ASSERT_TRUE(change.textChanged);
    EXPECT_EQ(change.changeStart, 2);
    EXPECT_EQ(change.removedLength, 1);
    EXPECT_EQ(change.insertedLength, 0);
}

} // namespace
