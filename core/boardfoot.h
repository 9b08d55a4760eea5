// SPDX-License-Identifier: MIT
#pragma once

#include "core/separators.h"

#include <QString>

#include <cstdint>

namespace core {

// Wide enough for the exact product of any three 32-bit dimensions (|p| < 2^93).
__extension__ typedef __int128 Product;

// thickness (in) x width (in) x length (ft), exactly: no wrap-around whatever the inputs.
Product boardFootProduct(std::int32_t thickness, std::int32_t width, std::int32_t length);

// The volume product / 12 written with the pattern "###,###.##": at most two decimals with
// trailing zeros dropped, no 0 before the decimal separator, every integer digit grouped in
// threes, "-" for a negative volume, and an empty text for 0. The text is that of the exact
// quotient; digits are always ASCII.
QString boardFootNumberText(Product product, const Separators &separators);

// The number text followed by " BF": what the result box shows.
QString boardFootResultText(Product product, const Separators &separators);

} // namespace core
