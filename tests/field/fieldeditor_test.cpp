// SPDX-License-Identifier: MIT
// The field's editing model, table by table: typing, inserting (paste, drop) and deleting.

#include "fieldeditor_cases.h"
#include "printers.h"
#include "rownames.h"

#include <ostream>
#include <vector>

namespace {

using editortest::editorFrom;
using editortest::Ins;
using editortest::modeName;
using editortest::notationOf;
using editortest::Ovr;
using field::EditMode;
using field::FieldEditor;
using field::UndoEntry;

// The tables rely on editorFrom and notationOf being inverses. Each form they use is checked: a
// caret alone, a selection with its anchor first, one with its caret first, and a leading minus.
TEST(EditorNotation, RoundTrips)
{
    // Both functions go through one editor, so a wrong reading of '[' against ']' would fail here
    // before it could spoil any table.
    for (const char *n : {"|", "12|3", "1[23]", "1]23[", "[-5]", "]-5["})
        EXPECT_EQ(notationOf(editorFrom(n)), QString::fromUtf8(n));
}

// --- typing ------------------------------------------------------------------------------------

struct TypeCase {
    const char *name;
    const char *before;
    // A single UTF-16 unit, so rows can offer non-ASCII digits such as U+0663 or U+FF15, which
    // must be refused like letters.
    char16_t typed;
    // Insert or overwrite; in overwrite mode the one character after the caret is replaced.
    EditMode mode;
    const char *after;
};

// Converts the typed unit through QString to UTF-8, so a non-ASCII character prints as itself.
void PrintTo(const TypeCase &c, std::ostream *os)
{
    *os << c.before << " + '" << QString(QChar(c.typed)).toStdString() << "' (" << modeName(c.mode)
        << ") -> " << c.after;
}

// No shared state; one editor per row.
class Typing : public testing::TestWithParam<TypeCase> {};

TEST_P(Typing, JudgesTheCharacterThenInsertsIt)
{
    const TypeCase &c = GetParam();
    FieldEditor editor = editorFrom(c.before);
    // any() collapses the returned change into one flag covering the text, the caret and the
    // selection.
    const bool changed = editor.typeText(QString(QChar(c.typed)), c.mode).any();
    EXPECT_EQ(notationOf(editor), QString::fromUtf8(c.after));
    // The flag must be set exactly when the notation changed. A refused character therefore has to
    // leave the text, the caret and the selection as they were: "[5]-3" stays "[5]-3", because the
    // rest would begin with a minus.
    EXPECT_EQ(changed, notationOf(editor) != QString::fromUtf8(c.before));
    // A refused character must record nothing. That includes the deletion of a selection it would
    // have replaced.
    if (!changed) {
        EXPECT_TRUE(editor.undoHistory().empty()) << "a refused character left an undo entry";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Digits, Typing, testing::Values(
    TypeCase{"IntoEmpty",               "|",     u'5', Ins, "5|"},
    TypeCase{"BetweenDigits",           "12|3",  u'4', Ins, "124|3"},
    TypeCase{"AfterMinus",              "-|5",   u'1', Ins, "-1|5"},
    TypeCase{"ZeroAtEnd",               "-5|",   u'0', Ins, "-50|"},
    // Never in front of a minus sign.
    TypeCase{"BeforeMinusRefused",      "|-5",   u'1', Ins, "|-5"},
    TypeCase{"BeforeInnerMinusRefused", "5|-3",  u'1', Ins, "5|-3"},
    // Only the character after the caret counts, not what the selection holds.
    TypeCase{"ReplacesSelectedMinus",   "[-5]",  u'1', Ins, "1|"},
    TypeCase{"CaretBeforeMinusRefused", "]-5[",  u'1', Ins, "]-5["},
    TypeCase{"ReplacesSelection",       "1[2]3", u'9', Ins, "19|3"},
    // Overwriting replaces the one character after the caret.
    TypeCase{"OverwritesNext",          "1|23",  u'9', Ovr, "19|3"},
    TypeCase{"OverwriteAtEndAppends",   "123|",  u'4', Ovr, "1234|"},
    TypeCase{"OverwritesSelection",     "1[23]", u'9', Ovr, "19|"},
    TypeCase{"OverwriteMinusRefused",   "|-5",   u'1', Ovr, "|-5"}
), rownames::ByName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Minus, Typing, testing::Values(
    TypeCase{"IntoEmpty",                            "|",     u'-', Ins, "-|"},
    TypeCase{"AtStart",                              "|5",    u'-', Ins, "-|5"},
    TypeCase{"AtEndRefused",                         "5|",    u'-', Ins, "5|"},
    TypeCase{"InsideRefused",                        "1|5",   u'-', Ins, "1|5"},
    TypeCase{"SecondMinusRefused",                   "|-5",   u'-', Ins, "|-5"},
    TypeCase{"BeforeInnerMinusRefused",              "|5-3",  u'-', Ins, "|5-3"},
    // A non-empty selection from the start takes a minus, whichever side the
    // caret is on and whatever the text holds.
    TypeCase{"OverSelectionFromStart",               "[5]",   u'-', Ins, "-|"},
    TypeCase{"OverSelectionCaretFirst",              "]12[",  u'-', Ins, "-|"},
    TypeCase{"OverSelectedMinus",                    "[-5]",  u'-', Ins, "-|"},
    TypeCase{"OverSelectedMinusOnly",                "[-]5",  u'-', Ins, "-|5"},
    TypeCase{"SelectionNotAtStartRefused",           "1[2]",  u'-', Ins, "1[2]"},
    TypeCase{"SelectionNotAtStartCaretFirstRefused", "1]2[",  u'-', Ins, "1]2["},
    // Accepted as typed but refused as an insertion: the rest begins with a
    // minus. The field stays exactly as it was, selection included.
    TypeCase{"RestBeginsWithMinusRefused",           "[5]-3", u'-', Ins, "[5]-3"},
    TypeCase{"RestBeginsWithMinusCaretFirstRefused", "]5[-3", u'-', Ins, "]5[-3"},
    TypeCase{"OverwriteIntoEmpty",                   "|",     u'-', Ovr, "-|"},
    TypeCase{"OverwritesFirstDigit",                 "|5",    u'-', Ovr, "-|"},
    TypeCase{"OverwritesSelection",                  "[5]",   u'-', Ovr, "-|"}
), rownames::ByName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Refused, Typing, testing::Values(
    TypeCase{"LowerCaseLetter",   "1[2]3", u'a',      Ins, "1[2]3"},
    TypeCase{"UpperCaseLetter",   "1[2]3", u'Z',      Ins, "1[2]3"},
    TypeCase{"Space",             "1[2]3", u' ',      Ins, "1[2]3"},
    TypeCase{"Plus",              "1[2]3", u'+',      Ins, "1[2]3"},
    TypeCase{"FullStop",          "1[2]3", u'.',      Ins, "1[2]3"},
    TypeCase{"Comma",             "1[2]3", u',',      Ins, "1[2]3"},
    TypeCase{"Tab",               "1[2]3", u'\t',     Ins, "1[2]3"},
    TypeCase{"ArabicIndicDigit",  "1[2]3", u'\u0663', Ins, "1[2]3"}, // Arabic-Indic three
    TypeCase{"FullWidthDigit",    "1[2]3", u'\uff15', Ins, "1[2]3"}, // full-width five
    TypeCase{"LetterOverwriting", "1|23",  u'x',      Ovr, "1|23"},
    TypeCase{"LetterIntoEmpty",   "|",     u'e',      Ins, "|"}
), rownames::ByName());
// clang-format on

// --- inserting: paste, drop ----------------------------------------------------------------------

struct InsertCase {
    const char *name;
    const char *before;
    // NUL-terminated UTF-16, so rows can hold newlines and non-ASCII digits; an empty string could
    // not be told apart from its end.
    const char16_t *inserted;
    EditMode mode;
    const char *after;
};

// Converts the inserted text from UTF-16 for printing, the same way the test converts it before
// inserting.
void PrintTo(const InsertCase &c, std::ostream *os)
{
    *os << c.before << " + \"" << QString::fromUtf16(c.inserted).toStdString() << "\" ("
        << modeName(c.mode) << ") -> " << c.after;
}

// No shared state; one editor per row.
class Inserting : public testing::TestWithParam<InsertCase> {};

// An insertion is judged as a whole against the text it would produce. Either all of it goes in,
// replacing the selection, or nothing changes at all.
TEST_P(Inserting, IsWholeOrNothing)
{
    const InsertCase &c = GetParam();
    FieldEditor editor = editorFrom(c.before);
    // Pasted text skips the typing rule for digits, so "3" may go in front of a minus, while the
    // minus rules still apply to the resulting text.
    const bool changed = editor.insertText(QString::fromUtf16(c.inserted), c.mode).any();
    EXPECT_EQ(notationOf(editor), QString::fromUtf8(c.after));
    EXPECT_EQ(changed, notationOf(editor) != QString::fromUtf8(c.before));
    // A refused insertion must record nothing, not even the deletion of the selection it would
    // have replaced.
    if (!changed) {
        EXPECT_TRUE(editor.undoHistory().empty()) << "a refused insertion left an undo entry";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Accepted, Inserting, testing::Values(
    InsertCase{"BetweenDigits",                "12|3",  u"45",  Ins, "1245|3"},
    InsertCase{"LeadingZerosIntoEmpty",        "|",     u"007", Ins, "007|"},
    InsertCase{"ReplacesSelection",            "1[2]3", u"45",  Ins, "145|3"},
    InsertCase{"ReplacesSelectionCaretFirst",  "1]2[3", u"45",  Ins, "145|3"},
    // A leading minus goes wherever the rest does not begin with one.
    InsertCase{"NegativeAfterOne",             "1|",    u"-5",  Ins, "1-5|"},
    InsertCase{"NegativeAfterFive",            "5|",    u"-3",  Ins, "5-3|"},
    InsertCase{"NegativeAtStart",              "|5",    u"-3",  Ins, "-3|5"},
    InsertCase{"LoneMinusAtEnd",               "5|",    u"-",   Ins, "5-|"},
    InsertCase{"NegativeOverSelectedNegative", "[-5]",  u"-3",  Ins, "-3|"},
    // The typing rule for digits does not apply to pasted text.
    InsertCase{"DigitBeforeMinus",             "|-5",   u"3",   Ins, "3|-5"},
    InsertCase{"OverwritesTwo",                "1|23",  u"45",  Ovr, "145|3"},
    InsertCase{"OverwriteAtEndAppends",        "123|",  u"45",  Ovr, "12345|"},
    InsertCase{"OverwritesSelection",          "1[23]", u"45",  Ovr, "145|"},
    InsertCase{"OverwritesMinus",              "|-5",   u"-3",  Ovr, "-3|5"}
), rownames::ByName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Refused, Inserting, testing::Values(
    InsertCase{"MinusBeforeMinus",               "|-5",   u"-3",     Ins, "|-5"},
    InsertCase{"MinusAfterMinus",                "-|5",   u"-3",     Ins, "-|5"},
    InsertCase{"MinusOverSelectionAfterMinus",   "-[5]",  u"-3",     Ins, "-[5]"},
    InsertCase{"TrailingMinus",                  "12|",   u"5-",     Ins, "12|"},
    InsertCase{"DoubleMinus",                    "1[2]3", u"--5",    Ins, "1[2]3"},
    // A refused insertion deletes nothing, not even the selection.
    InsertCase{"LetterKeepsSelection",           "[12]3", u"12a",    Ins, "[12]3"},
    InsertCase{"LetterKeepsSelectionCaretFirst", "1]23[", u"x",      Ins, "1]23["},
    InsertCase{"LeadingSpace",                   "[1]",   u" 5",     Ins, "[1]"},
    InsertCase{"Plus",                           "[1]",   u"+5",     Ins, "[1]"},
    InsertCase{"DecimalPoint",                   "[1]",   u"1.5",    Ins, "[1]"},
    InsertCase{"GroupSeparator",                 "[1]",   u"1,000",  Ins, "[1]"},
    InsertCase{"Newline",                        "[1]",   u"5\n",    Ins, "[1]"},
    InsertCase{"ArabicIndicDigit",               "[1]",   u"\u0663", Ins, "[1]"},
    // Overwriting: nothing is overwritten either.
    InsertCase{"OverwriteWithLetter",            "1|23",  u"4x",     Ovr, "1|23"},
    InsertCase{"OverwriteDoubleMinus",           "|-5",   u"--3",    Ovr, "|-5"},
    InsertCase{"OverwriteMinusAfterMinus",       "-|5",   u"-3",     Ovr, "-|5"}
), rownames::ByName());
// clang-format on

TEST(Inserting, OverSelectionRecordsTheDeletionThenTheInsertion)
{
    // Inserting "-9" over "23" gives "1-9|4".
    FieldEditor editor = editorFrom("1[23]4");
    // Replacing a selection is recorded as two entries, deletion first.
    ASSERT_TRUE(editor.insertText(QStringLiteral("-9"), Ins).textChanged);
    // The newest entry is last, so one undo takes back only the insertion, as
    // "PasteOverSelectionFirstStep" shows.
    const std::vector<UndoEntry> expected{{UndoEntry::Kind::Deleted, 1, QStringLiteral("23")},
                                          {UndoEntry::Kind::Inserted, 1, QStringLiteral("-9")}};
    EXPECT_EQ(editor.undoHistory(), expected);
}

TEST(Inserting, OverwritingRecordsTheReplacedCharacter)
{
    // Overwriting at 1 replaces the "2" after the caret.
    FieldEditor editor = editorFrom("1|23");
    // Typing "9" over the "2" is recorded as two entries.
    ASSERT_TRUE(editor.typeText(QStringLiteral("9"), Ovr).textChanged);
    // The deleted "2" is recorded before the inserted "9", both at 1. One undo therefore returns
    // "1|3", and a second undo returns "12|3".
    const std::vector<UndoEntry> expected{{UndoEntry::Kind::Deleted, 1, QStringLiteral("2")},
                                          {UndoEntry::Kind::Inserted, 1, QStringLiteral("9")}};
    EXPECT_EQ(editor.undoHistory(), expected);
}

// --- deleting ----------------------------------------------------------------------------------

enum class Deletion { Backward, Forward, Selection };

struct DeleteCase {
    const char *name;
    const char *before;
    // Picks which of the three deleting calls the row makes.
    Deletion key;
    const char *after;
    // Compared as a whole against the entry's text, so "23" means both characters were removed in
    // one entry.
    const char16_t *deleted; // the recorded text, or nullptr when nothing is deleted
};

// Prints the key's name, because rows with the same before-state differ only in the key.
void PrintTo(const DeleteCase &c, std::ostream *os)
{
    // Indexed by int(c.key), so the order must match the enumerators of Deletion.
    static const char *const names[] = {"Backspace", "Delete", "Cut"};
    *os << c.before << " " << names[int(c.key)] << " -> " << c.after;
}

// No shared state; one editor per row.
class Deleting : public testing::TestWithParam<DeleteCase> {};

TEST_P(Deleting, RemovesTheSelectionOrOneCharacter)
{
    const DeleteCase &c = GetParam();
    FieldEditor editor = editorFrom(c.before);
    // Stays false when no case matches; every Deletion value has a case, so each row makes exactly
    // one call.
    bool changed = false;
    switch (c.key) {
    case Deletion::Backward:
        changed = editor.deleteBackward().textChanged;
        break;
    case Deletion::Forward:
        changed = editor.deleteForward().textChanged;
        break;
    case Deletion::Selection:
        changed = editor.deleteSelection().textChanged;
        break;
    }
    // Backspace and Delete remove a selection when there is one, and one character beside the
    // caret when there is not. A cut with an empty selection removes nothing.
    EXPECT_EQ(notationOf(editor), QString::fromUtf8(c.after));
    // A change is expected exactly when the row names deleted text; at either end of the text
    // nothing is removed.
    EXPECT_EQ(changed, c.deleted != nullptr);
    if (c.deleted) {
        // Exactly one entry, since each row starts from a fresh editor with an empty history.
        ASSERT_EQ(editor.undoHistory().size(), 1u);
        // The entry's position must equal the caret after the deletion, which is where the removed
        // text began. For example, "12|3" with Backspace removes "2" and leaves the caret at 1.
        EXPECT_EQ(editor.undoHistory().back(), (UndoEntry{UndoEntry::Kind::Deleted, editor.caret(),
                                                          QString::fromUtf16(c.deleted)}));
    } else {
        // A deletion that removes nothing must leave no entry behind.
        EXPECT_TRUE(editor.undoHistory().empty());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Deleting, testing::Values(
    DeleteCase{"BackspaceOneDigit",            "12|3",  Deletion::Backward,  "1|3",  u"2"},
    DeleteCase{"BackspaceAtStart",             "|123",  Deletion::Backward,  "|123", nullptr},
    DeleteCase{"BackspaceMinus",               "-|5",   Deletion::Backward,  "|5",   u"-"},
    DeleteCase{"BackspaceSelection",           "1[23]", Deletion::Backward,  "1|",   u"23"},
    DeleteCase{"BackspaceSelectionCaretFirst", "1]23[", Deletion::Backward,  "1|",   u"23"},
    DeleteCase{"DeleteOneDigit",               "12|3",  Deletion::Forward,   "12|",  u"3"},
    DeleteCase{"DeleteAtEnd",                  "123|",  Deletion::Forward,   "123|", nullptr},
    DeleteCase{"DeleteMinus",                  "|-5",   Deletion::Forward,   "|5",   u"-"},
    DeleteCase{"DeleteSelection",              "[12]3", Deletion::Forward,   "|3",   u"12"},
    DeleteCase{"DeleteSelectionCaretFirst",    "]12[3", Deletion::Forward,   "|3",   u"12"},
    DeleteCase{"CutSelection",                 "1[2]3", Deletion::Selection, "1|3",  u"2"},
    DeleteCase{"CutAllCaretFirst",             "]123[", Deletion::Selection, "|",    u"123"},
    DeleteCase{"CutNothing",                   "12|3",  Deletion::Selection, "12|3", nullptr}
), rownames::ByName());
// clang-format on

} // namespace
