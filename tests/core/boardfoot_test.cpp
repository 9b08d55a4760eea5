// SPDX-License-Identifier: MIT
#include "core/boardfoot.h"
#include "printers.h"
#include "rownames.h"
#include "workedexamples.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using core::boardFootProduct;
using core::boardFootResultText;
using core::Separators;

// "2x6x8", "Minus2x6x8": the three dimensions.
std::string dimensionsName(std::int64_t thickness, std::int64_t width, std::int64_t length)
{
    return rownames::number(thickness) + 'x' + rownames::number(width) + 'x' +
           rownames::number(length);
}

// One table row: three dimensions and the exact result text expected, written as UTF-8.
struct Dimensions {
    std::int32_t thickness, width, length;
    const char *expected;
};

// Decimal separator first, then group separator, the same order RegionalSeparators builds from its
// table; every other suite formats with these.
const Separators kEnglish{QStringLiteral("."), QStringLiteral(",")};

class WorkedExamples : public testing::TestWithParam<workedexamples::Example> {};

TEST_P(WorkedExamples, GiveTheResultTextCharacterForCharacter)
{
    const workedexamples::Example &e = GetParam();
    // The whole string is compared, so digits, grouping, rounding, trimmed zeros and the " BF"
    // suffix must all match the table.
    EXPECT_EQ(boardFootResultText(boardFootProduct(e.thickness, e.width, e.length), kEnglish),
              e.result);
}

INSTANTIATE_TEST_SUITE_P(Table, WorkedExamples, testing::ValuesIn(workedexamples::load()),
                         [](const testing::TestParamInfo<workedexamples::Example> &info) {
                             const workedexamples::Example &e = info.param;
                             // Rows with the same three dimensions would get the same test name,
                             // which the suite does not allow.
                             return dimensionsName(e.thickness, e.width, e.length);
                         });

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

class BeyondThirtyTwoBits : public testing::TestWithParam<Dimensions> {};

TEST_P(BeyondThirtyTwoBits, WritesTheTrueProduct)
{
    // As a worked row: 65536 x 65536 x 12 is 12 x 2^32, and dividing by 12 leaves 2^32, written as
    // 4,294,967,296.
    const auto [t, w, l, expected] = GetParam();
    EXPECT_EQ(boardFootResultText(boardFootProduct(t, w, l), kEnglish),
              QString::fromUtf8(expected));
}

// Products beyond 32 bits are written from their true value, never a wrapped one.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Products, BeyondThirtyTwoBits, testing::Values(
    Dimensions{100000,  100000, 1,    "833,333,333.33 BF"},
    Dimensions{65536,   65536,  12,   "4,294,967,296 BF"}, // wraps to 0 in 32 bits
    Dimensions{-100000, 100000, 1,    "-833,333,333.33 BF"},
    Dimensions{kMax,    kMax,   kMax, "825,293,358,370,665,345,862,773,418.58 BF"},
    Dimensions{kMin,    kMin,   kMin, "-825,293,359,523,586,849,932,749,482.67 BF"}
), [](const testing::TestParamInfo<Dimensions> &info) {
    return dimensionsName(info.param.thickness, info.param.width, info.param.length);
});
// clang-format on

TEST(BoardFootProduct, IsExactForEveryCombinationOfExtremes)
{
    // Cubing kMin gives about -9.9e27, far beyond 64 bits, so these checks pass only if Product
    // holds such values exactly.
    const std::int32_t extremes[] = {kMin, -1, 0, 1, kMax};
    for (auto a : extremes)
        for (auto b : extremes)
            for (auto c : extremes) {
                const core::Product p = boardFootProduct(a, b, c);
                // Divide back out: the product must carry every factor exactly.
                if (a != 0 && b != 0) {
                    EXPECT_EQ(p / a / b, c);
                    // Division truncates, so a product off by less than a*b could still divide
                    // back to c; a zero remainder closes that gap.
                    EXPECT_EQ(p % (core::Product(a) * b), 0);
                } else {
                    EXPECT_EQ(p, 0);
                }
            }
}

// UTF-16 strings let separators outside Latin-1, such as the narrow no-break space or the Arabic
// marks, sit in the table; the name becomes the test name.
struct SeparatorCase {
    const char *name;
    const char16_t *decimal;
    const char16_t *group;
    std::int32_t t, w, l;
    const char16_t *expected;
};

class RegionalSeparators : public testing::TestWithParam<SeparatorCase> {};

TEST_P(RegionalSeparators, GoIntoTheNumberText)
{
    const auto &c = GetParam();
    const Separators s{QString::fromUtf16(c.decimal), QString::fromUtf16(c.group)};
    // Worked row: 90 x 97 x 1697 is 14,814,810, and dividing by 12 gives 1,234,567.5, the trailing
    // zero of .50 dropped. One x one x one gives .08 with no integer digit before the separator.
    EXPECT_EQ(boardFootResultText(boardFootProduct(c.t, c.w, c.l), s),
              QString::fromUtf16(c.expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, RegionalSeparators, testing::Values(
    SeparatorCase{"CommaAndDot",        u",",      u".",      100,  100,  100,  u"83.333,33 BF"},
    SeparatorCase{"NoGroup",            u".",      u"",       100,  100,  100,  u"83333.33 BF"},
    SeparatorCase{"NoGroupSevenDigits", u".",      u"",       90,   97,   1697, u"1234567.5 BF"},
    SeparatorCase{"NarrowNoBreakSpace", u",",      u"\u202f", 90,   97,   1697, u"1\u202f234\u202f567,5 BF"},
    SeparatorCase{"ArabicSeparators",   u"\u066b", u"\u066c", 1000, 1000, 12,   u"1\u066c000\u066c000 BF"},
    SeparatorCase{"CommaBelowOne",      u",",      u".",      1,    1,    1,    u",08 BF"},
    SeparatorCase{"CommaBelowMinusOne", u",",      u".",      -1,   1,    1,    u"-,08 BF"}
), rownames::ByName());
// clang-format on

} // namespace
