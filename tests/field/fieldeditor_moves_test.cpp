// SPDX-License-Identifier: MIT
// The field's editing model, table by table: caret moves, undo and stepping.

#include "fieldeditor_cases.h"
#include "printers.h"
#include "rownames.h"

#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using core::FieldBounds;
using editortest::editorFrom;
using editortest::Ins;
using editortest::modeName;
using editortest::notationOf;
using editortest::Ovr;
using field::CaretMove;
using field::EditMode;
using field::FieldEditor;
using field::UndoEntry;

// --- caret moves -------------------------------------------------------------------------------

struct MoveCase {
    // Test name for the row; each instantiation passes rownames::ByName to gtest as its name
    // generator.
    const char *name;
    // Starting state in the editor notation: '|' is a caret with no selection, '[' marks the
    // anchor and ']' the caret of a selection, so "1]2[3" has the caret at 1 and the anchor at 2.
    const char *before;
    CaretMove move;
    // True keeps the anchor and moves only the caret, so the selection grows, shrinks or crosses
    // the anchor. False drops any selection first, and Left and Right then land on its start or
    // end: "1[23]" Left gives "1|23".
    bool shift;
    // Expected caret and selection after the move, in the same notation as before.
    const char *after;
};

// gtest's printer hook for a row, so a failing row reads as "12|3 Shift+Left -> 1]2[3" rather than
// as raw bytes.
void PrintTo(const MoveCase &c, std::ostream *os)
{
    // Indexed by int(c.move), so the order here must match the order of CaretMove's enumerators,
    // or rows print under the wrong move's name.
    static const char *const names[] = {"Left", "Right", "WordLeft", "WordRight", "Home", "End"};
    *os << c.before << (c.shift ? " Shift+" : " ") << names[int(c.move)] << " -> " << c.after;
}

// Has no state of its own; each row builds its own editor from its notation.
class CaretMoves : public testing::TestWithParam<MoveCase> {};

TEST_P(CaretMoves, MoveOrExtend)
{
    const MoveCase &c = GetParam();
    FieldEditor editor = editorFrom(c.before);
    // A single move from the row; its return value is not checked here, only the state it leaves.
    editor.moveCaret(c.move, c.shift);
    EXPECT_EQ(notationOf(editor), QString::fromUtf8(c.after));
    // A caret move must never touch the text: it is compared with the text of a second editor
    // built from the same notation, not with a literal.
    EXPECT_EQ(editor.text(), editorFrom(c.before).text());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Characters, CaretMoves, testing::Values(
    MoveCase{"Left",                      "12|3",  CaretMove::Left,  false, "1|23"},
    MoveCase{"LeftAtStart",               "|123",  CaretMove::Left,  false, "|123"},
    MoveCase{"Right",                     "12|3",  CaretMove::Right, false, "123|"},
    MoveCase{"RightAtEnd",                "123|",  CaretMove::Right, false, "123|"},
    MoveCase{"ShiftLeftSelects",          "12|3",  CaretMove::Left,  true,  "1]2[3"},
    MoveCase{"ShiftRightSelects",         "1|23",  CaretMove::Right, true,  "1[2]3"},
    MoveCase{"ShiftRightExtends",         "1[2]3", CaretMove::Right, true,  "1[23]"},
    MoveCase{"ShiftLeftShrinksToNothing", "1[2]3", CaretMove::Left,  true,  "1|23"},
    MoveCase{"ShiftLeftAtStart",          "|123",  CaretMove::Left,  true,  "|123"},
    MoveCase{"Home",                      "12|3",  CaretMove::Home,  false, "|123"},
    MoveCase{"End",                       "1|23",  CaretMove::End,   false, "123|"},
    MoveCase{"ShiftHomeSelects",          "12|3",  CaretMove::Home,  true,  "]12[3"},
    MoveCase{"ShiftEndSelects",           "1|23",  CaretMove::End,   true,  "1[23]"},
    MoveCase{"ShiftEndCrossesTheAnchor",  "1]2[3", CaretMove::End,   true,  "12[3]"},
    // Without Shift, Left and Right end a selection at its start and at its end.
    MoveCase{"LeftOnSelectionToItsStart", "1[23]", CaretMove::Left,  false, "1|23"},
    MoveCase{"LeftOnSelectionCaretFirst", "1]23[", CaretMove::Left,  false, "1|23"},
    MoveCase{"RightOnSelectionToItsEnd",  "1]23[", CaretMove::Right, false, "123|"},
    MoveCase{"RightOnSelectionCaretLast", "[12]3", CaretMove::Right, false, "12|3"},
    MoveCase{"HomeOnSelection",           "1[23]", CaretMove::Home,  false, "|123"}
), rownames::ByName());
// clang-format on

// Words are separated by spaces only: a minus sign is part of the number.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Words, CaretMoves, testing::Values(
    MoveCase{"WordLeftOverMinus",       "-12|3",  CaretMove::WordLeft,  false, "|-123"},
    MoveCase{"WordLeftAfterMinus",      "-|123",  CaretMove::WordLeft,  false, "|-123"},
    MoveCase{"WordLeftAtStart",         "|-123",  CaretMove::WordLeft,  false, "|-123"},
    MoveCase{"WordRightToEnd",          "-1|23",  CaretMove::WordRight, false, "-123|"},
    MoveCase{"WordRightOverInnerMinus", "5-|3",   CaretMove::WordRight, false, "5-3|"},
    MoveCase{"WordLeftOverInnerMinus",  "5-3|",   CaretMove::WordLeft,  false, "|5-3"},
    MoveCase{"WordRightAtEnd",          "123|",   CaretMove::WordRight, false, "123|"},
    MoveCase{"ShiftWordLeftSelects",    "12|3",   CaretMove::WordLeft,  true,  "]12[3"},
    MoveCase{"ShiftWordRightSelects",   "1|23",   CaretMove::WordRight, true,  "1[23]"},
    MoveCase{"WordLeftToSpace",         "12 3|4", CaretMove::WordLeft,  false, "12 |34"},
    MoveCase{"WordLeftOverSpace",       "12 |34", CaretMove::WordLeft,  false, "|12 34"},
    MoveCase{"WordRightPastSpace",      "1|2 34", CaretMove::WordRight, false, "12 |34"}
), rownames::ByName());
// clang-format on

// --- what a change of caret or selection reports ----------------------------------------------

// The view repaints and tells assistive technology from these reports alone; an empty selection
// is one and the same wherever the caret is.
struct ReportCase {
    const char *name;
    const char *before;
    // Both are positions passed straight to select(); the anchor may lie after the caret, as in
    // "SameRangeOtherWay".
    qsizetype anchor, caret; // selected next
    const char *after;
    // The flags the row expects back. An empty selection counts as the same selection wherever the
    // caret is, so "1|23" to 2..2 moves the caret without changing the selection. The same range
    // taken the other way, "1[23]" to 3..1, moves the caret but keeps the selection.
    bool caretMoved, selectionChanged;
};

// Prints the requested anchor..caret pair, because the row's name alone does not show which end
// moved.
void PrintTo(const ReportCase &c, std::ostream *os)
{
    *os << c.before << " select " << c.anchor << ".." << c.caret << " -> " << c.after;
}

// No shared state; one editor per row.
class Reporting : public testing::TestWithParam<ReportCase> {};

TEST_P(Reporting, TellsWhatMoved)
{
    const ReportCase &c = GetParam();
    FieldEditor editor = editorFrom(c.before);
    // select() reports what it changed, and the view acts on nothing else, so a wrong flag means a
    // missed or needless repaint or announcement.
    const field::EditorChange change = editor.select(c.anchor, c.caret);
    EXPECT_EQ(notationOf(editor), QString::fromUtf8(c.after));
    // Selecting only moves positions, so no row may report a text change.
    EXPECT_FALSE(change.textChanged);
    EXPECT_EQ(change.caretMoved, c.caretMoved);
    EXPECT_EQ(change.selectionChanged, c.selectionChanged);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Select, Reporting, testing::Values(
    ReportCase{"Nothing",                  "12|3",  2, 2, "12|3",  false, false},
    ReportCase{"CaretAlone",               "1|23",  2, 2, "12|3",  true,  false},
    ReportCase{"AnchorAloneShrinks",       "1[23]", 2, 3, "12[3]", false, true},
    ReportCase{"AnchorAloneGrows",         "1[23]", 0, 3, "[123]", false, true},
    ReportCase{"AnchorAloneSelects",       "12|3",  0, 2, "[12]3", false, true},
    ReportCase{"AnchorAloneClears",        "1]23[", 1, 1, "1|23",  false, true},
    ReportCase{"SameRangeOtherWay",        "1[23]", 3, 1, "1]23[", true,  false},
    ReportCase{"CaretAloneExtends",        "1[2]3", 1, 3, "1[23]", true,  true}
), rownames::ByName());
// clang-format on

// --- undo --------------------------------------------------------------------------------------

// A script of edits, one per element:
//   "t5" types '5'   "p-3" inserts "-3"   "bs" Backspace   "del" Delete   "cut" cut
//   "u" undo   "w-7" the field writes "-7" (as a commit or a step does)   "all" select all
void run(FieldEditor &editor, const std::vector<std::string> &script, EditMode mode)
{
    // One script element per step, run in order on the same editor, so an undo takes back whatever
    // the elements before it recorded.
    for (const std::string &op : script) {
        // The argument is everything after the first character, so "p-3" gives "-3" and "w57"
        // gives "57"; it is computed for every element even when unused, e.g. "bs" yields "s".
        const QString arg = QString::fromStdString(op.substr(1));
        // Whole words are matched before the one-letter prefixes. A "t" element types only the
        // first character of its argument, because arg.left(1) is taken, so "t12" types just '1'.
        // An unknown element records a failure and the script carries on.
        if (op == "bs")
            editor.deleteBackward();
        else if (op == "del")
            editor.deleteForward();
        else if (op == "cut")
            editor.deleteSelection();
        else if (op == "all")
            editor.selectAll();
        else if (op == "u")
            editor.undo(mode);
        else if (op[0] == 't')
            editor.typeText(arg.left(1), mode);
        else if (op[0] == 'p')
            editor.insertText(arg, mode);
        else if (op[0] == 'w')
            editor.writeText(arg);
        else
            ADD_FAILURE() << "unknown edit " << op;
    }
}

struct UndoCase {
    const char *name;
    const char *before;
    // One mode for the whole script; it reaches typing, inserting and undoing, since an undo's
    // re-insertion follows the inserting rules of that mode.
    EditMode mode;
    // Elements in the form run() reads, such as "t5", "p-3", "bs", "u" or "w-7".
    std::vector<std::string> script;
    const char *after;
    // Entries expected to remain after the script, e.g. "EachCharacterInTurn" types three digits
    // and undoes twice, leaving 1.
    std::size_t historyLeft;
};

// No shared state; the script and mode come from each row.
class Undo : public testing::TestWithParam<UndoCase> {};

TEST_P(Undo, TakesBackTheNewestEntry)
{
    const UndoCase &c = GetParam();
    FieldEditor editor = editorFrom(c.before);
    // Runs the whole script before any check, so only the end state and the remaining history are
    // compared.
    run(editor, c.script, c.mode);
    EXPECT_EQ(notationOf(editor), QString::fromUtf8(c.after));
    // Counts entries, so an undo must remove one entry, and a refused edit must add none.
    EXPECT_EQ(editor.undoHistory().size(), c.historyLeft);
    // canUndo() has to agree with the history: true exactly when at least one entry is left.
    EXPECT_EQ(editor.canUndo(), c.historyLeft > 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Undo, testing::Values(
    UndoCase{"TypedCharacter",                       "12|",   Ins, {"t3", "u"},                    "12|",  0},
    UndoCase{"EachCharacterInTurn",                  "|",     Ins, {"t1", "t2", "t3", "u", "u"},   "1|",   1},
    UndoCase{"EmptyHistoryDoesNothing",              "5|",    Ins, {"u"},                          "5|",   0},
    UndoCase{"PastAllEntries",                       "|",     Ins, {"t1", "t2", "u", "u", "u"},    "|",    0},
    UndoCase{"Backspace",                            "12|3",  Ins, {"bs", "u"},                    "12|3", 0},
    UndoCase{"Delete",                               "1|23",  Ins, {"del", "u"},                   "12|3", 0},
    UndoCase{"Cut",                                  "1[23]", Ins, {"cut", "u"},                   "123|", 0},
    UndoCase{"PasteOverSelectionFirstStep",          "[12]3", Ins, {"p45", "u"},                   "|3",   1},
    UndoCase{"PasteOverSelectionBothSteps",          "[12]3", Ins, {"p45", "u", "u"},              "12|3", 0},
    UndoCase{"RefusedEditsAddNothing",               "1|",    Ins, {"t5", "ta", "p1x", "t-", "u"}, "1|",   0},
    UndoCase{"MinusTakenBack",                       "|5",    Ins, {"t-", "u"},                    "|5",   0},
    UndoCase{"OverwriteTakesBackTheTypedDigitFirst", "1|23",  Ovr, {"t9", "u"},                    "1|3",  1},
    UndoCase{"OverwriteAtTheEndRestores",            "12|3",  Ovr, {"t9", "u", "u"},               "123|", 0},
    // The field's own writes are not entered; an entry they spoiled is dropped.
    UndoCase{"WriteIsNotEntered",                    "|",     Ins, {"t5", "w9"},                   "|9",   1},
    UndoCase{"InsertionNoLongerMatches",             "|",     Ins, {"t5", "w9", "u"},              "|9",   0},
    UndoCase{"DeletionBeyondTheText",                "12[3]", Ins, {"cut", "w7", "u"},             "|7",   0},
    UndoCase{"OlderEntryStillApplies",               "|",     Ins, {"t5", "t6", "w57", "u", "u"},  "|7",   0},
    // A deletion is re-inserted under the inserting rules: a minus cannot go in front of
    // a minus the field wrote meanwhile, and the text is then left as it is.
    UndoCase{"ReinsertedMinusRefused",               "|-5",   Ins, {"del", "w-7", "u"},            "|-7",  0},
    UndoCase{"ReinsertedMinusAccepted",              "|-5",   Ins, {"del", "w7", "u"},             "-|7",  0},
    // Nor does a deletion come back in front of a minus sign it did not stand in front of
    // (the field wrote it meanwhile, stepping below 0): no key could make such a text.
    UndoCase{"DigitsNotPutBeforeAWrittenMinus",      "1|",    Ins, {"bs", "w-5", "u"},             "|-5",  0},
    UndoCase{"DigitsPutBackBeforeTheirOwnMinus",     "|1-5",  Ins, {"del", "u"},                   "1|-5", 0},
    UndoCase{"OverwritingTakesTheWrittenMinus",      "1|",    Ovr, {"bs", "w-5", "u"},             "1|5",  0}
), rownames::ByName());
// clang-format on

// An undo's re-insertion follows the inserting rules, which in overwrite mode delete the one
// character after the caret first.
TEST(UndoInOverwriteMode, ReinsertionOverwritesTheCharacterAfterTheCaret)
{
    FieldEditor editor = editorFrom("12|34");
    // One Deleted entry is recorded, holding "2" at position 1.
    ASSERT_TRUE(editor.deleteBackward().textChanged); // "1|34", Deleted "2" at 1
    // Undoing in overwrite mode re-inserts "2" at 1 under the overwriting rules, which first
    // remove the "3" after the caret.
    ASSERT_TRUE(editor.undo(Ovr).textChanged);
    // So "1|34" becomes "12|4", not "12|34" as it would in insert mode.
    EXPECT_EQ(notationOf(editor), QStringLiteral("12|4"));
}

// --- stepping ----------------------------------------------------------------------------------

struct StepCase {
    const char *name;
    const char *before;
    // Signed amount added to the current value, e.g. 1, -1, 10 or -10.
    std::int32_t amount;
    const char *after;
    // Rows that keep the default expect a range of 0 to 100: "100|" stepped up stays 100, and "0|"
    // stepped down stays 0.
    FieldBounds bounds = {};
};

// Prints the bounds too, since several rows differ from others only in them.
void PrintTo(const StepCase &c, std::ostream *os)
{
    *os << c.before << " step " << c.amount << " within " << c.bounds.min << ".." << c.bounds.max
        << " -> " << c.after;
}

// No shared state; each row steps a fresh editor once.
class Stepping : public testing::TestWithParam<StepCase> {};

TEST_P(Stepping, WritesTheSteppedValue)
{
    const StepCase &c = GetParam();
    FieldEditor editor = editorFrom(c.before);
    // step() writes the result as the new text and places the caret. For "95|" up 10: 105 is above
    // 100, so 100 is written, and the caret stays at offset 2 because the new text reaches that
    // far, giving "10|0". For "100|" down 1 the text "99" is shorter than the caret's offset 3, so
    // the caret goes to 0.
    editor.step(c.amount, c.bounds);
    // Checks text and caret together; a value stepped out of range must come back as the bound,
    // e.g. "-5|" down 1 gives "|0".
    EXPECT_EQ(notationOf(editor), QString::fromUtf8(c.after));
}

// Upper bound for rows that step at the very top of the 32-bit range: "2147483647|" up 1 must stay
// 2147483647 and not wrap around.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, Stepping, testing::Values(
    StepCase{"UpOne",                     "5|",            1,   "6|"},
    StepCase{"UpAtMaximum",               "100|",          1,   "100|"},
    StepCase{"DownFromEmpty",             "|",             -1,  "|0"},
    StepCase{"DownAtMinimum",             "0|",            -1,  "0|"},
    StepCase{"UpTenStopsAtMaximum",       "95|",           10,  "10|0"},
    StepCase{"DownTenStopsAtMinimum",     "7|",            -10, "0|"},
    StepCase{"UpFromEmpty",               "|",             1,   "|1"},
    StepCase{"UpBelowMinimum",            "-50|",          1,   "-49|"},
    StepCase{"UpAboveMaximumToMaximum",   "150|",          1,   "100|"},
    StepCase{"DownBelowMinimumToMinimum", "-5|",           -1,  "|0"},
    StepCase{"UpToMaximum",               "99|",           1,   "10|0"},
    StepCase{"UpTenPastMaximum",          "91|",           10,  "10|0"},
    StepCase{"UpTenToMaximum",            "90|",           10,  "10|0"},
    StepCase{"DownTenToMinimum",          "10|",           -10, "|0"},
    // Up has no lower bound, down no upper bound.
    StepCase{"UpTenBelowMinimum",         "-50|",          10,  "-40|"},
    StepCase{"DownAboveMaximum",          "150|",          -1,  "149|"},
    StepCase{"DownTenAboveMaximum",       "150|",          -10, "140|"},
    // Unreadable is 0; beyond 32 bits is the nearest bound.
    StepCase{"UpFromLoneMinus",           "-|",            1,   "1|"},
    StepCase{"UpFromUnreadable",          "5-3|",          1,   "|1"},
    StepCase{"DownFromBeyondInt",         "99999999999|",  -1,  "|2147483646"},
    StepCase{"UpFromBeyondInt",           "99999999999|",  1,   "|100"},
    StepCase{"UpFromBelowInt",            "-99999999999|", 1,   "|-2147483647"},
    StepCase{"UpAtIntMaximum",            "2147483647|",   1,   "2147483647|", FieldBounds{0, kMax}},
    StepCase{"UpToIntMaximum",            "2147483646|",   1,   "2147483647|", FieldBounds{0, kMax}},
    StepCase{"UpFromLeadingZeros",        "0|07",          1,   "8|"},
    StepCase{"DownFromEmptyToNegative",   "|",             -1,  "|-1",         FieldBounds{-10, 10}},
    StepCase{"DownTenToNegativeMinimum",  "-9|",           -10, "-1|0",        FieldBounds{-10, 10}}
), rownames::ByName());
// clang-format on

// The caret goes to where the selection began, if the new text still reaches that far.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Caret, Stepping, testing::Values(
    StepCase{"SelectionFromStart",          "[12]",  1,  "|13"},
    StepCase{"SelectionInside",             "1[2]",  1,  "1|3"},
    StepCase{"SelectionInsideCaretFirst",   "1]2[",  1,  "1|3"},
    StepCase{"SelectionToEnd",              "1[23]", -1, "1|22"},
    StepCase{"SelectionToEndCaretFirst",    "12]3[", -1, "12|2"},
    StepCase{"AtMaximumSelectionFromStart", "[100]", 1,  "|100"},
    StepCase{"AtMaximumSelectionAtEnd",     "10[0]", 1,  "10|0"},
    StepCase{"CaretBeyondShorterText",      "100|",  -1, "|99"},
    StepCase{"CaretWithinShorterText",      "10|0",  -1, "99|"},
    StepCase{"CaretBeyondFewerDigits",      "1000|", -1, "|999"},
    StepCase{"LeadingZerosDropped",         "007|",  1,  "|8"},
    StepCase{"NegativeToMinimum",           "-5[0]", -1, "|0"}
), rownames::ByName());
// clang-format on

TEST(Stepping, LeavesTheUndoHistoryAlone)
{
    FieldEditor editor = editorFrom("|");
    // One undo entry is made: "7" inserted at 0.
    editor.typeText(QStringLiteral("7"), Ins);
    // Snapshot taken by value, so the later comparison sees the history as it was before stepping.
    const std::vector<UndoEntry> history = editor.undoHistory();
    // 7 up 1 writes 8.
    editor.step(1, {});
    // 8 down 10 is -2, below the default minimum, so 0 is written.
    editor.step(-10, {});
    EXPECT_EQ(editor.text(), QStringLiteral("0"));
    // Neither step may add an entry or drop the typed one, even though the text no longer matches
    // it.
    EXPECT_EQ(editor.undoHistory(), history);
}

} // namespace
