#include "core/boardfoot.h"
#include "printers.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using core::boardFootProduct;
using core::boardFootResultText;
using core::Separators;

struct Dimensions {
    std::int32_t thickness, width, length;
    const char *expected;
};

const Separators kEnglish{QStringLiteral("."), QStringLiteral(",")};

class WorkedExamples : public testing::TestWithParam<Dimensions> {};

TEST_P(WorkedExamples, GiveTheResultTextCharacterForCharacter)
{
    const auto [t, w, l, expected] = GetParam();
    EXPECT_EQ(boardFootResultText(boardFootProduct(t, w, l), kEnglish),
              QString::fromUtf8(expected));
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    InFieldRange, WorkedExamples,
    testing::Values(Dimensions{0, 0, 0, " BF"}, Dimensions{1, 1, 1, ".08 BF"},
                    Dimensions{1, 6, 1, ".5 BF"}, Dimensions{1, 1, 11, ".92 BF"},
                    Dimensions{2, 6, 8, "8 BF"}, Dimensions{1, 12, 1, "1 BF"},
                    Dimensions{1, 1, 13, "1.08 BF"}, Dimensions{2, 4, 10, "6.67 BF"},
                    Dimensions{3, 5, 7, "8.75 BF"}, Dimensions{10, 10, 12, "100 BF"},
                    Dimensions{12, 12, 100, "1,200 BF"}, Dimensions{99, 99, 99, "80,858.25 BF"},
                    Dimensions{100, 100, 100, "83,333.33 BF"}, Dimensions{0, 100, 100, " BF"},
                    Dimensions{100, 0, 7, " BF"}));

INSTANTIATE_TEST_SUITE_P(LargerAndNegative, WorkedExamples,
                         testing::Values(Dimensions{1000, 1000, 12, "1,000,000 BF"},
                                         Dimensions{90, 97, 1697, "1,234,567.5 BF"},
                                         Dimensions{1000, 1000, 1000, "83,333,333.33 BF"},
                                         Dimensions{kMax, 1, 1, "178,956,970.58 BF"},
                                         Dimensions{-1, 1, 1, "-.08 BF"},
                                         Dimensions{-1, -1, -1, "-.08 BF"},
                                         Dimensions{-2, 6, 8, "-8 BF"},
                                         Dimensions{3, -5, 7, "-8.75 BF"},
                                         Dimensions{-2, 1073741824, 1, "-178,956,970.67 BF"}));

// Products beyond 32 bits are written from their true value, never a wrapped one.
INSTANTIATE_TEST_SUITE_P(
    BeyondThirtyTwoBits, WorkedExamples,
    testing::Values(Dimensions{100000, 100000, 1, "833,333,333.33 BF"},
                    Dimensions{65536, 65536, 12, "4,294,967,296 BF"}, // wraps to 0 in 32 bits
                    Dimensions{-100000, 100000, 1, "-833,333,333.33 BF"},
                    Dimensions{kMax, kMax, kMax, "825,293,358,370,665,345,862,773,418.58 BF"},
                    Dimensions{std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::min(),
                               "-825,293,359,523,586,849,932,749,482.67 BF"}));

TEST(BoardFootProduct, IsExactForEveryCombinationOfExtremes)
{
    const std::int32_t extremes[] = {std::numeric_limits<std::int32_t>::min(), -1, 0, 1, kMax};
    for (auto a : extremes)
        for (auto b : extremes)
            for (auto c : extremes) {
                const core::Product p = boardFootProduct(a, b, c);
                // Divide back out: the product must carry every factor exactly.
                if (a != 0 && b != 0) {
                    EXPECT_EQ(p / a / b, c);
                    EXPECT_EQ(p % (core::Product(a) * b), 0);
                } else {
                    EXPECT_EQ(p, 0);
                }
            }
}

struct SeparatorCase {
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
    EXPECT_EQ(boardFootResultText(boardFootProduct(c.t, c.w, c.l), s),
              QString::fromUtf16(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RegionalSeparators,
    testing::Values(SeparatorCase{u",", u".", 100, 100, 100, u"83.333,33 BF"},
                    SeparatorCase{u".", u"", 100, 100, 100, u"83333.33 BF"},
                    SeparatorCase{u".", u"", 90, 97, 1697, u"1234567.5 BF"},
                    SeparatorCase{u",", u"\u202f", 90, 97, 1697, u"1\u202f234\u202f567,5 BF"},
                    SeparatorCase{u"\u066b", u"\u066c", 1000, 1000, 12, u"1\u066c000\u066c000 BF"},
                    SeparatorCase{u",", u".", 1, 1, 1, u",08 BF"},
                    SeparatorCase{u",", u".", -1, 1, 1, u"-,08 BF"}));

} // namespace
