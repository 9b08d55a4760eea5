// SPDX-License-Identifier: MIT
#include "platform/formscale.h"

#include "rownames.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

// One row: a, b and c, and the result expected from a * b / c.
struct MulDivCase {
    int a, b, c, result;
};

void PrintTo(const MulDivCase &m, std::ostream *os)
{
    *os << m.a << " * " << m.b << " / " << m.c << " -> " << m.result;
}

class MulDiv : public testing::TestWithParam<MulDivCase> {};

// From the rows: 1/2 gives 1, -1/2 gives -1, 3/2 gives 2, 19*72/96 = 14.25 gives 14, 5/-2 gives
// -3; a zero divisor gives 0; results past the int range are clamped, as kMin*1/-1 gives kMax, and
// kMax*kMax/kMin = -2147483646.0000000005 gives -2147483646.
TEST_P(MulDiv, RoundsHalvesAwayFromZeroWithinTheIntRange)
{
    const MulDivCase &m = GetParam();
    EXPECT_EQ(platform::mulDiv(m.a, m.b, m.c), m.result);
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// "19Times72Over96", "IntMinTimesMinus1Over1".
std::string rowName(const testing::TestParamInfo<MulDivCase> &info)
{
    auto number = [](int v) {
        // The extremes get words, as their digits and sign would make long row names.
        return v == kMin ? std::string("IntMin") : v == kMax ? "IntMax" : rownames::number(v);
    };
    const MulDivCase &m = info.param;
    return number(m.a) + "Times" + number(m.b) + "Over" + number(m.c);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, MulDiv, testing::Values(
    MulDivCase{1,    1,    2,    1},
    MulDivCase{-1,   1,    2,    -1},
    MulDivCase{3,    1,    2,    2},
    MulDivCase{19,   72,   96,   14},
    MulDivCase{5,    1,    0,    0},
    MulDivCase{5,    1,    -2,   -3},
    MulDivCase{-5,   1,    -2,   3},
    // The extremes: the product needs 63 bits, the quotient may leave the int range.
    MulDivCase{kMin, kMin, 1,    kMax},
    MulDivCase{kMin, kMin, kMin, kMin},
    MulDivCase{kMin, kMin, kMax, kMax},
    MulDivCase{kMin, kMax, kMin, kMax},
    MulDivCase{kMax, kMax, kMax, kMax},
    MulDivCase{kMax, kMin, 1,    kMin},
    MulDivCase{kMin, 1,    -1,   kMax},
    MulDivCase{kMin, -1,   1,    kMax},
    MulDivCase{kMin, 1,    1,    kMin},
    MulDivCase{kMin, 1,    2,    -1073741824},
    MulDivCase{kMax, 1,    2,    1073741824},
    MulDivCase{kMax, -1,   2,    -1073741824},
    MulDivCase{1,    1,    kMin, 0},
    MulDivCase{kMax, kMax, kMin, -2147483646},
    MulDivCase{kMax, 2,    kMax, 2}
), rowName);
// clang-format on

TEST(FormScale, IdentityAtTheDesignedTextHeight)
{
    // Equal text heights, 13 and 13, change nothing.
    const platform::FormScale same{13, 13};
    EXPECT_TRUE(same.isIdentity());
    EXPECT_EQ(same.apply(QRect(24, 144, 273, 25)), QRect(24, 144, 273, 25));
}

// A window font 16 pixels high instead of 13.
TEST(FormScale, SixteenPixelFontScalesEdgesNotSizes)
{
    // A factor of 16/13: 325 becomes exactly 400 and 188 becomes 231.38, rounded to 231; in the
    // rectangle the left and right edges 24 and 297 become 30 and 366, a width of 336, and the top
    // and bottom 144 and 169 become 177 and 208, a height of 31; a plain 14 gives 17.23, rounded
    // to 17.
    const platform::FormScale scale{16, 13};
    EXPECT_EQ(scale.apply(QSize(325, 188)), QSize(400, 231));
    EXPECT_EQ(scale.apply(QRect(24, 144, 273, 25)), QRect(30, 177, 336, 31));
    // Labels: 14 whole points become 17.
    EXPECT_EQ(scale.apply(14), 17);
}

} // namespace
