// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <ostream>

// Lets GoogleTest show QStrings in its messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE
