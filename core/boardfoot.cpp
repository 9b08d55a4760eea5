// SPDX-License-Identifier: MIT
#include "core/boardfoot.h"

#include <array>

namespace core {

namespace {

// The two decimals of k / 12, rounded to hundredths, trailing zeros already dropped.
constexpr std::array<const char *, 12> kTwelfths = {"",  "08", "17", "25", "33", "42",
                                                    "5", "58", "67", "75", "83", "92"};

// Unsigned and 128 bits wide, so it holds the absolute value of any Product, which stays below
// 2^93.
__extension__ typedef unsigned __int128 Magnitude;

// Writes the digits from the end of the buffer backwards; 48 places exceed the 39 digits of the
// largest 128-bit value. Zero gives an empty text, which is why a volume below one board foot has
// no 0 before the separator.
QString decimalDigits(Magnitude n)
{
    if (n == 0)
        return {};
    char buffer[48];
    int at = sizeof buffer;
    while (n != 0) {
        buffer[--at] = char('0' + int(n % 10));
        n /= 10;
    }
    return QString::fromLatin1(buffer + at, qsizetype(sizeof buffer) - at);
}

QString grouped(const QString &digits, const QString &separator)
{
    if (separator.isEmpty() || digits.size() <= 3)
        return digits;
    QString out;
    out.reserve(digits.size() + (digits.size() / 3) * separator.size());
    // The first group takes the 1 to 3 leftover digits: "1234567" gives "1", then ",234" and
    // ",567".
    const qsizetype lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out += QStringView(digits).left(lead);
    for (qsizetype i = lead; i < digits.size(); i += 3) {
        out += separator;
        out += QStringView(digits).mid(i, 3);
    }
    return out;
}

} // namespace

// Each factor is widened before multiplying, so even three 32-bit extremes multiply exactly.
Product boardFootProduct(std::int32_t thickness, std::int32_t width, std::int32_t length)
{
    return Product(thickness) * Product(width) * Product(length);
}

QString boardFootNumberText(Product product, const Separators &separators)
{
    const Magnitude magnitude = product < 0 ? Magnitude(-product) : Magnitude(product);
    QString text;
    if (product < 0)
        text += QLatin1Char('-');
    text += grouped(decimalDigits(magnitude / 12), separators.group);
    // The remainder picks the decimals. Product -30 gives magnitude 30, quotient 2 and remainder
    // 6, so "-2.5". Product 6 gives an empty integer part and ".5".
    if (const char *decimals = kTwelfths[std::size_t(magnitude % 12)]; *decimals != '\0') {
        text += separators.decimal;
        text += QLatin1String(decimals);
    }
    return text;
}

QString boardFootResultText(Product product, const Separators &separators)
{
    return boardFootNumberText(product, separators) + QLatin1String(" BF");
}

} // namespace core
