// SPDX-License-Identifier: MIT
#pragma once

// Shared by the parts of TIntSpinEdit, not part of its interface. Every part that Qt calls
// hands an error it catches to core::handOverException(), so that none unwinds through Qt.

#include "core/errorhandoff.h"

namespace field::detail {

constexpr int kBorder = 2;     // the sunken edit border
constexpr int kTextMargin = 1; // between the border and the first character
constexpr int kWheelNotch = 120;

} // namespace field::detail
