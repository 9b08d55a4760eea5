// SPDX-License-Identifier: MIT
#include "platform/formscale.h"

#include <gtest/gtest.h>

namespace {

TEST(MulDiv, RoundsHalvesAwayFromZero)
{
    EXPECT_EQ(platform::mulDiv(1, 1, 2), 1);
    EXPECT_EQ(platform::mulDiv(-1, 1, 2), -1);
    EXPECT_EQ(platform::mulDiv(3, 1, 2), 2);
    EXPECT_EQ(platform::mulDiv(19, 72, 96), 14);
    EXPECT_EQ(platform::mulDiv(5, 1, 0), 0);
}

TEST(FormScale, IdentityAtTheDesignedTextHeight)
{
    const platform::FormScale same{13, 13};
    EXPECT_TRUE(same.isIdentity());
    EXPECT_EQ(same.apply(QRect(24, 144, 273, 25)), QRect(24, 144, 273, 25));
}

// A window font 16 pixels high instead of 13.
TEST(FormScale, SixteenPixelFontScalesEdgesNotSizes)
{
    const platform::FormScale scale{16, 13};
    EXPECT_EQ(scale.apply(QSize(325, 188)), QSize(400, 231));
    EXPECT_EQ(scale.apply(QRect(24, 144, 273, 25)), QRect(30, 177, 336, 31));
    // Labels: 14 whole points become 17.
    EXPECT_EQ(scale.apply(14), 17);
}

} // namespace
