// SPDX-License-Identifier: MIT
#include "platform/formscale.h"

#include <cstdint>
#include <limits>

namespace platform {

namespace {

std::uint64_t magnitude(std::int64_t v)
{
    return v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v);
}

} // namespace

int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return 0;
    // |a * b| <= 2^62 and |c| <= 2^31: twice the product plus |c| fits in 64 unsigned bits.
    const std::int64_t product = std::int64_t(a) * b;
    const std::uint64_t divisor = magnitude(c);
    const std::uint64_t rounded = (2 * magnitude(product) + divisor) / (2 * divisor);
    constexpr std::uint64_t largest = std::numeric_limits<int>::max();
    if ((product < 0) != (c < 0))
        return rounded > largest ? std::numeric_limits<int>::min() : -int(rounded);
    return rounded > largest ? std::numeric_limits<int>::max() : int(rounded);
}

int FormScale::apply(int value) const
{
    return designed == 0 ? value : mulDiv(value, measured, designed);
}

QRect FormScale::apply(const QRect &rect) const
{
    // QRect's right() is left + width - 1, so work with the exclusive edges.
    const int left = apply(rect.x());
    const int top = apply(rect.y());
    const int right = apply(rect.x() + rect.width());
    const int bottom = apply(rect.y() + rect.height());
    return {left, top, right - left, bottom - top};
}

QSize FormScale::apply(const QSize &size) const
{
    return {apply(size.width()), apply(size.height())};
}

} // namespace platform
