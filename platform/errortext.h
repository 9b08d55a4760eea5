// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform {

// The text of the box that reports an error no event handler caught: the message, with "."
// appended when it is not empty and its last character's code is above that of ".".
QString uncaughtErrorText(const QString &message);

// The two lines reported when start-up fails:
//   Exception <class> in module <module> at <address>.
//   <message>, with "." appended unless it is empty or already ends in "."
QString startupErrorText(const QString &className, const QString &module, quintptr address,
                         const QString &message);

} // namespace platform
