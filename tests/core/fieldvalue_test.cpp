// SPDX-License-Identifier: MIT
#include "core/fieldvalue.h"
#include "printers.h"
#include "rownames.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Every text beyond 32 bits reads as one of these two bounds: a 25-digit text and one just past
// the maximum both give kMax, and no overlong text wraps to a small or negative number.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// One row of the reading table: the text, the number it must read as, and whether it is readable;
// name only labels the row through rownames::ByName.
struct ReadCase {
    const char *name;
    const char *text;
    std::int32_t value;
    // Every row with readable false expects value 0, while the empty text is readable at 0, so
    // only this flag tells "" apart from "5-3".
    bool readable;
};

class ReadingTheValue : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadingTheValue, FollowsTheRules)
{
    const auto &c = GetParam();
    // fromUtf8 decodes the multi-byte rows into characters before readFieldValue sees them.
    const core::FieldReading reading = core::readFieldValue(QString::fromUtf8(c.text));
    // The text is streamed with each check, so a failure shows its input as well as the row name.
    EXPECT_EQ(reading.value, c.value) << c.text;
    EXPECT_EQ(reading.readable, c.readable) << c.text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ReadingTheValue, testing::Values(
    ReadCase{"Empty",                "",                                0,    true},
    ReadCase{"Zero",                 "0",                               0,    true},
    ReadCase{"Number",               "42",                              42,   true},
    ReadCase{"LeadingZeros",         "007",                             7,    true},
    ReadCase{"MinusZero",            "-0",                              0,    true},
    ReadCase{"Negative",             "-50",                             -50,  true},
    ReadCase{"IntMaximum",           "2147483647",                      kMax, true},
    ReadCase{"IntMinimum",           "-2147483648",                     kMin, true},
    // Beyond 32 bits: the nearest bound, however many digits.
    ReadCase{"JustAboveInt",         "2147483648",                      kMax, true},
    ReadCase{"AboveUnsignedInt",     "4294967396",                      kMax, true},
    ReadCase{"JustBelowInt",         "-2147483649",                     kMin, true},
    ReadCase{"Past64Bits",           "9223372036854775808",             kMax, true}, // past 64 bits
    ReadCase{"TwentyFiveDigits",     "1234567890123456789012345",       kMax, true}, // 25 digits
    ReadCase{"HugeNegative",         "-99999999999999999999999999999",  kMin, true},
    ReadCase{"ManyLeadingZeros",     "0000000000000000000000000000012", 12,   true},
    // Unreadable texts are worth 0.
    ReadCase{"LoneMinus",            "-",                               0,    false},
    ReadCase{"DoubleMinus",          "--5",                             0,    false},
    ReadCase{"MinusBetweenDigits",   "5-3",                             0,    false},
    ReadCase{"MinusBeforeTwoDigits", "1-52",                            0,    false},
    ReadCase{"TrailingLetter",       "12a",                             0,    false},
    ReadCase{"LeadingSpace",         " 5",                              0,    false},
    ReadCase{"Plus",                 "+5",                              0,    false},
    ReadCase{"DecimalPoint",         "1.5",                             0,    false},
    ReadCase{"ArabicIndicDigit",     "\xd9\xa3",                        0,    false} // an Arabic-Indic digit is not a digit here
), rownames::ByName());
// clang-format on

struct CommitCase {
    // One row of the commit table: the field's text, the value committed before, and the text and
    // value the commit must leave.
    const char *name;
    const char *text;
    // The result depends on this earlier value, not only on the text: "007" stays as typed when 7
    // was committed, but becomes "7" when 5 was.
    std::int32_t committed;
    const char *expectedText;
    std::int32_t expectedCommitted;
};

class Commit : public testing::TestWithParam<CommitCase> {};

// The table expects an unreadable or empty text to be left as typed when the committed value is
// already 0, and to be written out as "0" when it was 12 or 40; a lone minus is emptied.
TEST_P(Commit, BringsTheNumberWithinBounds)
{
    const auto &c = GetParam();
    // commitField is given no bounds, and the table expects 0 to 100: 150 commits as 100, and -5
    // commits as 0 with its text rewritten even when 0 was already committed.
    const core::CommitResult r = core::commitField(QString::fromUtf8(c.text), c.committed);
    EXPECT_EQ(r.text, QString::fromUtf8(c.expectedText));
    // Both the text and the value are checked, since some rows change one and keep the other, as
    // "42" committed over 0.
    EXPECT_EQ(r.committed, c.expectedCommitted);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Commit, testing::Values(
    CommitCase{"InRangeUnchanged",                      "42",                        42,  "42",  42},
    CommitCase{"InRangeNewValue",                       "42",                        0,   "42",  42},
    CommitCase{"AboveMaximum",                          "150",                       0,   "100", 100},
    CommitCase{"BelowMinimum",                          "-5",                        0,   "0",   0},
    CommitCase{"BelowMinimumFromCommitted",             "-5",                        30,  "0",   0},
    CommitCase{"LeadingZerosKeptWhenValueUnchanged",    "007",                       7,   "007", 7},
    CommitCase{"LeadingZerosRewrittenWhenValueChanged", "007",                       5,   "7",   7},
    CommitCase{"EmptyStaysEmptyAtZero",                 "",                          0,   "",    0},
    CommitCase{"EmptyBecomesZero",                      "",                          12,  "0",   0},
    CommitCase{"LoneMinusEmptied",                      "-",                         0,   "",    0},
    CommitCase{"LoneMinusEmptiedThenZero",              "-",                         12,  "0",   0},
    CommitCase{"UnreadableCommitsAsZero",               "5-3",                       40,  "0",   0},
    CommitCase{"UnreadableAtZeroStays",                 "5-3",                       0,   "5-3", 0},
    CommitCase{"MinusZeroAtZeroStays",                  "-0",                        0,   "-0",  0},
    // Beyond 32 bits the text reads as the nearest bound, never as a wrapped number.
    CommitCase{"FourBillionAtHundred",                  "4294967396",                100, "100", 100},
    CommitCase{"TwoToTheThirtyOne",                     "2147483648",                0,   "100", 100},
    CommitCase{"TwentyFiveDigits",                      "1234567890123456789012345", 0,   "100", 100},
    CommitCase{"HugeNegative",                          "-99999999999999999999",     50,  "0",   0}
), rownames::ByName());
// clang-format on

TEST(FieldNumberText, WritesPlainDecimal)
{
    EXPECT_EQ(core::fieldNumberText(0), QStringLiteral("0"));
    EXPECT_EQ(core::fieldNumberText(100), QStringLiteral("100"));
    EXPECT_EQ(core::fieldNumberText(-49), QStringLiteral("-49"));
    // The most negative int keeps its minus sign and all ten digits, and no group separator
    // appears in any row.
    EXPECT_EQ(core::fieldNumberText(kMin), QStringLiteral("-2147483648"));
}

} // namespace
