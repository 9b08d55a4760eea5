// SPDX-License-Identifier: MIT
#include "core/fieldvalue.h"

#include <algorithm>
#include <limits>

namespace core {

// Empty text gives the default reading: 0 and readable. A lone "-" gives 0 and unreadable.
FieldReading readFieldValue(QStringView text)
{
    if (text.isEmpty())
        return {};
    const bool negative = text.front() == QLatin1Char('-');
    const QStringView digits = negative ? text.mid(1) : text;
    if (digits.isEmpty())
        return {0, false};

    // Accumulate with saturation: past 2^31 nothing more can change the result.
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    // Capping at 2^31 keeps magnitude * 10 + 9 within 64 bits, and 2^31 negated is exactly the
    // 32-bit minimum. So "-2147483648" reads exactly, while "99999999999" caps and then clamps to
    // the maximum.
    std::int64_t magnitude = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {0, false};
        magnitude = std::min(limit, magnitude * 10 + (c.unicode() - '0'));
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    return {std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max())),
            true};
}

QString fieldNumberText(std::int64_t number)
{
    return QString::number(number);
}

// Unreadable text also counts as 0. With committed 5 and bounds 0..100, "150" becomes "100" with
// 100 committed; "007" with committed 7 stays as it is.
CommitResult commitField(const QString &text, std::int32_t committed, FieldBounds bounds)
{
    const QString current = text == QLatin1String("-") ? QString() : text;
    const std::int32_t value = readFieldValue(current).value;
    if (value == committed)
        return {current, committed};
    const std::int32_t accepted = std::max(std::min(value, bounds.max), bounds.min);
    return {fieldNumberText(accepted), accepted};
}

} // namespace core
