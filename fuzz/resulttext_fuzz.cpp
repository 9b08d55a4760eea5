// SPDX-License-Identifier: MIT
// The result text for any three 32-bit field values and any regional symbols: parsed back by
// every reading the pattern allows, one of them must be the exact product / 12 rounded to
// hundredths (worked out here in integer arithmetic), and with separators that cannot be taken
// for a digit or a sign it must be the only reading.

#include "core/boardfoot.h"
#include "fuzz/fuzzinput.h"

#include <optional>
#include <string>
#include <vector>

namespace {

__extension__ typedef __int128 Wide;
__extension__ typedef unsigned __int128 UnsignedWide;

// What the symbols of the regional settings become: one character (a surrogate pair counts as
// one) is used as it is; an empty grouping symbol means none; anything else gives "." and ",".
bool isOneCharacter(const std::u16string &s)
{
    auto high = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    auto low = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    if (s.size() == 1)
        return !high(s[0]) && !low(s[0]);
    return s.size() == 2 && high(s[0]) && low(s[1]);
}

std::u16string units(const QString &s)
{
    return std::u16string(reinterpret_cast<const char16_t *>(s.utf16()), std::size_t(s.size()));
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool allDigits(std::u16string_view s)
{
    for (const char16_t c : s)
        if (!isDigit(c))
            return false;
    return true;
}

Wide digitsValue(std::u16string_view s)
{
    Wide v = 0;
    for (const char16_t c : s)
        v = v * 10 + (c - u'0');
    return v;
}

// The integer part: nothing (worth 0), or digits without a leading zero grouped in threes from
// the right with `group` between the groups (no separator when it is empty).
std::optional<Wide> integerPart(std::u16string_view s, const std::u16string &group)
{
    if (s.empty())
        return Wide(0);
    if (s.size() > 60 || s.front() == u'0')
        return std::nullopt;
    if (group.empty())
        return allDigits(s) ? std::optional<Wide>(digitsValue(s)) : std::nullopt;
    for (std::size_t lead = 1; lead <= 3 && lead <= s.size(); ++lead) {
        if (!allDigits(s.substr(0, lead)))
            break;
        std::u16string digits(s.substr(0, lead));
        std::size_t at = lead;
        bool ok = true;
        while (ok && at < s.size()) {
            ok = s.substr(at, group.size()) == group && at + group.size() + 3 <= s.size() &&
                 allDigits(s.substr(at + group.size(), 3));
            if (ok) {
                digits += s.substr(at + group.size(), 3);
                at += group.size() + 3;
            }
        }
        if (ok)
            return digitsValue(digits);
    }
    return std::nullopt;
}

// Every value, in signed hundredths, that `body` (the text without " BF") can be read as.
std::vector<Wide> readings(const std::u16string &body, const std::u16string &decimal,
                           const std::u16string &group)
{
    std::vector<Wide> found;
    for (const bool negative : {false, true}) {
        if (negative && (body.empty() || body.front() != u'-'))
            continue;
        const std::u16string_view rest = std::u16string_view(body).substr(negative ? 1 : 0);
        for (std::size_t decimals = 0; decimals <= 2; ++decimals) {
            std::u16string_view whole = rest;
            Wide fraction = 0;
            if (decimals > 0) {
                // One or two decimals after the separator, the last never a 0.
                if (rest.size() < decimal.size() + decimals)
                    continue;
                const std::u16string_view digits = rest.substr(rest.size() - decimals);
                whole = rest.substr(0, rest.size() - decimals - decimal.size());
                if (rest.substr(whole.size(), decimal.size()) != decimal || !allDigits(digits) ||
                    digits.back() == u'0')
                    continue;
                fraction = digitsValue(digits) * (decimals == 1 ? 10 : 1);
            }
            const std::optional<Wide> integer = integerPart(whole, group);
            if (!integer)
                continue;
            const Wide value = *integer * 100 + fraction;
            if (value == 0 && (negative || !rest.empty()))
                continue; // zero is the empty text, never "-" nor "0"
            found.push_back(negative ? -value : value);
        }
    }
    return found;
}

QString show(Wide v)
{
    const bool negative = v < 0;
    UnsignedWide m = negative ? UnsignedWide(-v) : UnsignedWide(v);
    QString digits;
    do {
        digits.prepend(QLatin1Char(char('0' + int(m % 10))));
        m /= 10;
    } while (m != 0);
    return negative ? QLatin1Char('-') + digits : digits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input input(data, size);
    const std::int32_t thickness = input.integer<std::int32_t>();
    const std::int32_t width = input.integer<std::int32_t>();
    const std::int32_t length = input.integer<std::int32_t>();
    const std::uint8_t present = input.byte();
    std::optional<QString> decimalSymbol;
    std::optional<QString> groupSymbol;
    if (present & 1)
        decimalSymbol = input.text(3);
    if (present & 2)
        groupSymbol = input.text(3);

    // The separators, by the rule for the regional symbols.
    const core::Separators separators = core::separatorsFrom(decimalSymbol, groupSymbol);
    const std::u16string decimal =
        decimalSymbol && isOneCharacter(units(*decimalSymbol)) ? units(*decimalSymbol) : u".";
    const std::u16string group =
        groupSymbol && (groupSymbol->isEmpty() || isOneCharacter(units(*groupSymbol)))
            ? units(*groupSymbol)
            : u",";
    FUZZ_CHECK(
        units(separators.decimal) == decimal && units(separators.group) == group,
        QStringLiteral("separators \"%1\" \"%2\"").arg(separators.decimal, separators.group));

    // The exact volume in hundredths: |product| * 100 / 12, rounded (never a tie: 25/3 steps).
    const Wide product = Wide(thickness) * width * length;
    FUZZ_CHECK(core::boardFootProduct(thickness, width, length) == product, show(product));
    const Wide magnitude = (product < 0 ? -product : product) * 100;
    const Wide hundredths = (magnitude + 6) / 12;
    const Wide expected = product < 0 ? -hundredths : hundredths;

    const QString text = core::boardFootResultText(product, separators);
    const std::u16string all = units(text);
    const std::u16string suffix = u" BF";
    const QString what = QStringLiteral("%1 x %2 x %3 with \"%4\" \"%5\": \"%6\"")
                             .arg(thickness)
                             .arg(width)
                             .arg(length)
                             .arg(separators.decimal, separators.group, text);
    FUZZ_CHECK(all.size() >= suffix.size() && all.substr(all.size() - suffix.size()) == suffix,
               what);
    const std::vector<Wide> found =
        readings(all.substr(0, all.size() - suffix.size()), decimal, group);
    bool matched = false;
    for (const Wide v : found)
        matched = matched || v == expected;
    FUZZ_CHECK(matched, what + QStringLiteral(", expected %1 hundredths").arg(show(expected)));

    auto plain = [](const std::u16string &s) {
        for (const char16_t c : s)
            if (isDigit(c) || c == u'-')
                return false;
        return true;
    };
    if (plain(decimal) && plain(group) && decimal != group)
        FUZZ_CHECK(found.size() == 1, what + QStringLiteral(": %1 readings").arg(found.size()));
    return 0;
}
