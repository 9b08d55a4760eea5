// SPDX-License-Identifier: MIT
// Reading a field's value from any text, against a reference written here from the rules
// alone: empty is 0; an optional "-" and one or more ASCII digits is that number, beyond
// 32 bits the nearest bound; anything else, non-ASCII digits included, is unreadable and 0.
// Also the commit of that text: within the bounds, and the number written back reads the same.

#include "core/fieldvalue.h"
#include "fuzz/fuzzinput.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

core::FieldReading reference(const QString &text)
{
    if (text.isEmpty())
        return {0, true};
    const std::u16string units(reinterpret_cast<const char16_t *>(text.utf16()),
                               std::size_t(text.size()));
    const bool negative = units.front() == u'-';
    const std::size_t first = negative ? 1 : 0;
    if (first == units.size())
        return {0, false};
    std::string significant; // the digits without leading zeros
    for (std::size_t i = first; i < units.size(); ++i) {
        const char16_t c = units[i];
        if (c < u'0' || c > u'9')
            return {0, false};
        if (!significant.empty() || c != u'0')
            significant += char(c);
    }
    if (significant.size() > 10) // more than 10 digits is beyond 32 bits whatever they are
        return {negative ? kMin : kMax, true};
    long long number = significant.empty() ? 0 : std::stoll(significant);
    if (negative)
        number = -number;
    return {std::int32_t(std::clamp<long long>(number, kMin, kMax)), true};
}

QString describe(const QString &text)
{
    QString out = QStringLiteral("text \"%1\" (code units").arg(text);
    for (const QChar c : text)
        out += QStringLiteral(" %1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return out + QLatin1Char(')');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input input(data, size);
    const std::int32_t committed = input.integer<std::int32_t>();
    const QString text = input.rest();

    const core::FieldReading seen = core::readFieldValue(text);
    const core::FieldReading expected = reference(text);
    FUZZ_CHECK(seen == expected, describe(text) + QStringLiteral(": read %1 (%2), expected %3 (%4)")
                                                      .arg(seen.value)
                                                      .arg(seen.readable)
                                                      .arg(expected.value)
                                                      .arg(expected.readable));

    // The field's own writing of that number reads back as the same number.
    const QString written = core::fieldNumberText(expected.value);
    FUZZ_CHECK(written == QString::number(expected.value), describe(written));
    FUZZ_CHECK(core::readFieldValue(written) == (core::FieldReading{expected.value, true}),
               describe(written));

    // The commit: an unchanged value keeps the text (a lone "-" emptied); anything else becomes
    // the value within the bounds, written anew.
    const core::FieldBounds bounds;
    const core::CommitResult commit = core::commitField(text, committed, bounds);
    const QString kept = text == QLatin1String("-") ? QString() : text;
    if (expected.value == committed) {
        FUZZ_CHECK(commit.text == kept && commit.committed == committed, describe(commit.text));
    } else {
        const std::int32_t within = std::clamp(expected.value, bounds.min, bounds.max);
        FUZZ_CHECK(commit.committed == within, describe(text));
        FUZZ_CHECK(commit.text == QString::number(within), describe(commit.text));
    }
    return 0;
}
