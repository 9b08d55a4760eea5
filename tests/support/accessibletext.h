// SPDX-License-Identifier: MIT
#pragma once
// Reads a text interface as a screen reader does, for tables of units at, before and after
// offsets.

#include <QAccessibleTextInterface>
#include <QString>

namespace accessibletest {

// The unit `call` ("at", "before" or "after") `offset` by `boundary`, as "start end text".
inline QString unitRead(QAccessibleTextInterface *reader, const QString &call, int offset,
                        int boundary)
{
    const auto type = QAccessible::TextBoundaryType(boundary);
    int start = -7;
    int end = -7;
    QString found;
    if (call == QLatin1String("at"))
        found = reader->textAtOffset(offset, type, &start, &end);
    else if (call == QLatin1String("before"))
        found = reader->textBeforeOffset(offset, type, &start, &end);
    else
        found = reader->textAfterOffset(offset, type, &start, &end);
    return QStringLiteral("%1 %2 %3").arg(start).arg(end).arg(found);
}

} // namespace accessibletest
