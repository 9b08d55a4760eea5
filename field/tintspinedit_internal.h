// SPDX-License-Identifier: MIT
#pragma once

// Shared by the parts of TIntSpinEdit, not part of its interface.

namespace field::detail {

constexpr int kBorder = 2;     // the sunken edit border
constexpr int kTextMargin = 1; // between the border and the first character
constexpr int kWheelNotch = 120;

// From a catch block in code that Qt called (an event handler, a timer, a menu command): hands
// the error being handled to the application's handling of uncaught errors, so it never unwinds
// through Qt. The field does not know the application's class: it asks the application object
// for its invokable HandleException(); one that has none lets the error go on.
void handOverException();

} // namespace field::detail
