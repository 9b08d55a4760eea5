// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

namespace platform {

// Sets up what assistive technology sees of the application as a whole, once, before any
// window: the application is named by its title (TApplication::Title), and the AT-SPI bridge's
// calls that Qt would answer by walking a range of any size (a text's extents from offset
// -2^31 to 2^31-1, a text inserted with a length of 2^31-1) are first brought within the text
// the call is about, so that every call answers at once.
void setUpAccessibility();

// Makes `text` heard at once by a screen reader while `control` has the focus, without changing
// what the control shows or does: it becomes the control's accessible description, and the
// change is sent over AT-SPI with the text itself (the form Orca speaks), even when the text is
// the same as before.
void announce(QWidget *control, const QString &text);

} // namespace platform
