// SPDX-License-Identifier: MIT
#include "platform/formscale.h"

#include <cstdlib>

namespace platform {

int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const long long num = static_cast<long long>(a) * b;
    const long long rounded = (2 * std::llabs(num) + std::llabs(c)) / (2 * std::llabs(c));
    return static_cast<int>(((num < 0) != (c < 0)) ? -rounded : rounded);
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
