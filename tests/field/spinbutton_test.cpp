// SPDX-License-Identifier: MIT
#include "field/spinbutton.h"

#include "rownames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using field::SpinPart;
using field::SpinSplit;

// Pixels are given relative to the button's top-left pixel. A button is square; its side is
// odd in a field 21 pixels high (17 inside the 2-pixel border), even in others.
struct HitCase {
    const char *where;
    QRect button;
    int dx, dy;
    SpinSplit split;
    SpinPart expected;
};

void PrintTo(const HitCase &c, std::ostream *os)
{
    *os << c.where << " (" << c.dx << ", " << c.dy << ") of a " << c.button.width() << "-px "
        << (c.split == SpinSplit::Diagonal ? "diagonal" : "halves") << " button";
}

class SpinButtonHit : public testing::TestWithParam<HitCase> {};

TEST_P(SpinButtonHit, FindsThePart)
{
    const HitCase &c = GetParam();
    const QPointF centre = QPointF(c.button.topLeft() + QPoint(c.dx, c.dy)) + QPointF(0.5, 0.5);
    EXPECT_EQ(field::spinPartAt(c.button, centre, c.split), c.expected);
}

// "TopLeftCorner_17px": where the pixel lies and the button's side.
std::string rowName(const testing::TestParamInfo<HitCase> &info)
{
    return rownames::words(info.param.where) + '_' + std::to_string(info.param.button.width()) +
           "px";
}

const QRect kOdd(81, 2, 17, 17); // as in a 100 x 21 field
const QRect kEven(0, 0, 16, 16);

constexpr SpinSplit Diag = SpinSplit::Diagonal;
constexpr SpinSplit Halves = SpinSplit::Halves;
constexpr SpinPart Up = SpinPart::Up;
constexpr SpinPart Down = SpinPart::Down;
constexpr SpinPart None = SpinPart::None;

// The diagonal runs from the lower-left to the upper-right corner: the upper-left triangle is
// up, the lower-right one down. The pixels whose centre lies on the diagonal are drawn as the
// dark dividing line, the upper part's lower edge: up.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Diagonal, SpinButtonHit, testing::Values(
    HitCase{"top-left corner",                    kOdd,  0,  0,  Diag, Up},
    HitCase{"bottom-right corner",                kOdd,  16, 16, Diag, Down},
    HitCase{"top-right, left of the diagonal",    kOdd,  15, 0,  Diag, Up},
    HitCase{"top-right, below the diagonal",      kOdd,  16, 1,  Diag, Down},
    HitCase{"bottom-left, above the diagonal",    kOdd,  0,  15, Diag, Up},
    HitCase{"bottom-left, right of the diagonal", kOdd,  1,  16, Diag, Down},
    HitCase{"centre, above",                      kOdd,  7,  8,  Diag, Up},
    HitCase{"centre, below",                      kOdd,  9,  8,  Diag, Down},
    HitCase{"upper half, right edge",             kOdd,  16, 4,  Diag, Down},
    HitCase{"lower half, left edge",              kOdd,  0,  12, Diag, Up},
    HitCase{"top-left corner",                    kEven, 0,  0,  Diag, Up},
    HitCase{"bottom-right corner",                kEven, 15, 15, Diag, Down},
    HitCase{"top-right, left of the diagonal",    kEven, 14, 0,  Diag, Up},
    HitCase{"top-right, right of the diagonal",   kEven, 15, 1,  Diag, Down},
    HitCase{"bottom-left, above the diagonal",    kEven, 0,  14, Diag, Up},
    HitCase{"bottom-left, below the diagonal",    kEven, 1,  15, Diag, Down},
    HitCase{"centre, above",                      kEven, 7,  7,  Diag, Up},
    HitCase{"centre, below",                      kEven, 8,  8,  Diag, Down},
    HitCase{"on the diagonal, top-right corner",  kOdd,  16, 0,  Diag, Up},
    HitCase{"on the diagonal, bottom-left corner", kOdd, 0,  16, Diag, Up},
    HitCase{"on the diagonal, centre",            kOdd,  8,  8,  Diag, Up},
    HitCase{"on the diagonal, top-right corner",  kEven, 15, 0,  Diag, Up},
    HitCase{"on the diagonal, near the centre",   kEven, 8,  7,  Diag, Up}
), rowName);
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Halves, SpinButtonHit, testing::Values(
    HitCase{"top-left corner",     kOdd,  0,  0,  Halves, Up},
    HitCase{"top-right corner",    kOdd,  16, 0,  Halves, Up},
    HitCase{"bottom-left corner",  kOdd,  0,  16, Halves, Down},
    HitCase{"bottom-right corner", kOdd,  16, 16, Halves, Down},
    HitCase{"above the middle",    kOdd,  8,  7,  Halves, Up},
    HitCase{"middle row, left",    kOdd,  0,  8,  Halves, Up},
    HitCase{"middle row, right",   kOdd,  16, 8,  Halves, Up},
    HitCase{"below the middle",    kOdd,  8,  9,  Halves, Down},
    HitCase{"last upper row",      kEven, 15, 7,  Halves, Up},
    HitCase{"first lower row",     kEven, 0,  8,  Halves, Down},
    HitCase{"bottom-right corner", kEven, 15, 15, Halves, Down}
), rowName);
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Outside, SpinButtonHit, testing::Values(
    HitCase{"left of the top-left corner",      kOdd,                -1,  0,   Diag,   None},
    HitCase{"above the top-left corner",        kOdd,                0,   -1,  Diag,   None},
    HitCase{"right of the top-right corner",    kOdd,                17,  0,   Diag,   None},
    HitCase{"below the bottom-right corner",    kOdd,                16,  17,  Diag,   None},
    HitCase{"left of the bottom-left corner",   kOdd,                -1,  16,  Halves, None},
    HitCase{"right of the bottom-right corner", kOdd,                17,  16,  Halves, None},
    HitCase{"far away",                         kEven,               100, 100, Halves, None},
    HitCase{"empty button",                     QRect(10, 10, 0, 0), 0,   0,   Diag,   None}
), rowName);
// clang-format on

} // namespace
