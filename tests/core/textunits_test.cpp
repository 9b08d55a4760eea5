// SPDX-License-Identifier: MIT
// The units a screen reader reads a text by, at, before and after each offset: the table follows
// the AT-SPI text interface's definitions on the texts our controls hold.
#include "core/textunits.h"
#include "printers.h"

#include <gtest/gtest.h>

namespace {

using core::TextSide;
using core::TextUnit;

// One row: the text, an offset into it, the unit and side asked for, and the range the screen
// reader must get back.
struct Case {
    const char *name;
    QString text;
    qsizetype offset;
    TextUnit unit;
    TextSide side;
    qsizetype start;  // of the expected unit; -1: no unit (the offset is refused)
    QString expected; // the unit's text
};

class TextUnits : public testing::TestWithParam<Case> {};

TEST_P(TextUnits, FindsTheUnit)
{
    const Case &c = GetParam();
    // The range is half-open, from start to end; it is nullopt when the offset lies outside 0 to
    // the text's size, and an offset equal to the size is accepted.
    const auto range = core::textUnitRange(c.text, c.offset, c.unit, c.side);
    if (c.start < 0) {
        EXPECT_FALSE(range.has_value());
        return;
    }
    // ASSERT rather than EXPECT, so the lines below never dereference an empty optional.
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->start, c.start);
    // The span is compared by content, and end is then checked separately, so an empty expected
    // string means an empty range placed exactly at start.
    EXPECT_EQ(c.text.mid(range->start, range->end - range->start), c.expected);
    EXPECT_EQ(range->end, c.start + c.expected.size());
}

const QString digits = QStringLiteral("12345");
// A number with group and decimal separators, then a space and a unit: the comma and dot do not
// split the word, so the whole "83,333.33" is one word.
const QString result = QStringLiteral("83,333.33 BF");
// The minus is not a word character: a word-start unit at 0 is "-" alone, while a word-end unit at
// 0 runs to the end of "-5".
const QString negative = QStringLiteral("-5");
const QString sentences = QStringLiteral("One. Two.");
// The middle character takes two UTF-16 units, at offsets 1 and 2; a character unit asked for at 2
// returns it whole from 1.
const QString astral = QStringLiteral("a\U0001F600b");

constexpr auto Char = TextUnit::Character;
// A word-start unit runs from one word start to the next, so it carries the space after the word:
// "83,333.33 " from 0.
constexpr auto WordStart = TextUnit::WordStart;
// A word-end unit runs from one word end to the next, so it carries the space before the word: "
// BF" from 9.
constexpr auto WordEnd = TextUnit::WordEnd;
constexpr auto SentenceStart = TextUnit::SentenceStart;
constexpr auto SentenceEnd = TextUnit::SentenceEnd;
constexpr auto Line = TextUnit::Line;
// When no unit lies before or after, the result is an empty range at 0 or at the text's size, not
// a refusal.
constexpr auto Before = TextSide::Before;
constexpr auto At = TextSide::At;
constexpr auto After = TextSide::After;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, TextUnits, testing::Values(
    Case{"WordAtTheEndOfANumber",              digits,    5,  WordStart,     At,     0,  "12345"},
    Case{"WordEndAtTheEndOfANumber",           digits,    5,  WordEnd,       At,     0,  "12345"},
    Case{"SentenceAtTheEndOfANumber",          digits,    5,  SentenceStart, At,     0,  "12345"},
    Case{"SentenceEndAtTheEndOfANumber",       digits,    5,  SentenceEnd,   At,     0,  "12345"},
    Case{"WordInsideANumber",                  digits,    2,  WordStart,     At,     0,  "12345"},
    Case{"NoWordBeforeTheOnlyWord",            digits,    2,  WordStart,     Before, 0,  ""},
    Case{"NoWordAfterTheOnlyWord",             digits,    2,  WordStart,     After,  5,  ""},
    Case{"CharacterAtTheEndIsEmpty",           digits,    5,  Char,          At,     5,  ""},
    Case{"LastCharacter",                      digits,    4,  Char,          At,     4,  "5"},
    Case{"CharacterBeforeTheEnd",              digits,    5,  Char,          Before, 4,  "5"},
    Case{"NoCharacterAfterTheLast",            digits,    4,  Char,          After,  5,  ""},
    Case{"CharacterAfterTheFirst",             digits,    0,  Char,          After,  1,  "2"},
    Case{"NoCharacterBeforeTheFirst",          digits,    0,  Char,          Before, 0,  ""},
    Case{"LineIsTheWholeText",                 digits,    3,  Line,          At,     0,  "12345"},
    Case{"LineAtTheEnd",                       digits,    5,  Line,          At,     0,  "12345"},
    Case{"NoLineBefore",                       digits,    3,  Line,          Before, 0,  ""},
    Case{"NoLineAfter",                        digits,    3,  Line,          After,  5,  ""},
    Case{"OffsetBeforeTheTextRefused",         digits,   -1,  WordStart,     At,    -1,  ""},
    Case{"OffsetPastTheEndRefused",            digits,    6,  Char,          At,    -1,  ""},
    Case{"HugeOffsetRefused",                  digits,   qsizetype(1) << 40, SentenceEnd, After, -1, ""},
    Case{"EmptyTextHasEmptyUnits",             QString(), 0,  WordStart,     At,     0,  ""},
    Case{"EmptyTextNothingAfter",              QString(), 0,  SentenceEnd,   After,  0,  ""},
    Case{"ResultNumberWithTheSpaceAfterIt",    result,    9,  WordStart,     At,     0,  "83,333.33 "},
    Case{"ResultUnitAtTheEnd",                 result,   12,  WordStart,     At,    10,  "BF"},
    Case{"ResultWordBeforeTheUnit",            result,   12,  WordStart,     Before, 0,  "83,333.33 "},
    Case{"ResultWordAfterTheNumber",           result,    3,  WordStart,     After, 10,  "BF"},
    Case{"ResultNumberByItsEnd",               result,    9,  WordEnd,       At,     0,  "83,333.33"},
    Case{"ResultUnitWithTheSpaceBeforeIt",     result,   10,  WordEnd,       At,     9,  " BF"},
    Case{"ResultWordEndAfterTheNumber",        result,    0,  WordEnd,       After,  9,  " BF"},
    Case{"ResultWordEndBeforeTheUnit",         result,   12,  WordEnd,       Before, 0,  "83,333.33"},
    Case{"MinusIsNotPartOfTheWord",            negative,  0,  WordStart,     At,     0,  "-"},
    Case{"DigitAfterTheMinus",                 negative,  2,  WordStart,     At,     1,  "5"},
    Case{"WordEndTakesTheMinus",               negative,  0,  WordEnd,       At,     0,  "-5"},
    Case{"SecondSentence",                     sentences, 7,  SentenceStart, At,     5,  "Two."},
    Case{"FirstSentenceWithItsSpace",          sentences, 2,  SentenceStart, At,     0,  "One. "},
    Case{"SentenceBeforeTheSecond",            sentences, 7,  SentenceStart, Before, 0,  "One. "},
    Case{"SentenceAfterTheFirst",              sentences, 2,  SentenceStart, After,  5,  "Two."},
    Case{"AstralCharacterWhole",               astral,    2,  Char,          At,     1,  QStringLiteral("\U0001F600")},
    Case{"AstralCharacterAfterTheFirst",       astral,    0,  Char,          After,  1,  QStringLiteral("\U0001F600")}
), [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
