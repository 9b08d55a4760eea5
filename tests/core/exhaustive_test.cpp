// SPDX-License-Identifier: MIT
// Every product the fields can produce (0 to 100 x 100 x 100), checked against a reference
// built another way: the C library's rounding of the quotient, trimmed and grouped by hand.

#include "core/boardfoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Rounds with "%.2f", trims trailing zeros, drops a lone zero integer part and groups by three
// from the right. For example, 12 gives "1.00", which becomes "1 BF", and 1 gives ".08 BF".
std::string reference(long product)
{
    char buffer[64];
    // A quotient times 100 is 25 x product / 3, which never lands exactly on one half, so this
    // rounding never meets a tie.
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(product) / 12.0);
    std::string digits(buffer);
    const auto point = digits.find('.');
    std::string integer = digits.substr(0, point);
    std::string fraction = digits.substr(point + 1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (integer == "0")
        integer.clear();
    std::string grouped;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // For "1234567", seven digits, commas go before positions 1 and 4, giving "1,234,567".
        if (i > 0 && (integer.size() - i) % 3 == 0)
            grouped += ',';
        grouped += integer[i];
    }
    return grouped + (fraction.empty() ? "" : "." + fraction) + " BF";
}

TEST(ExhaustiveResultText, MatchesTheReferenceForEveryProductUpToOneMillion)
{
    const core::Separators english{QStringLiteral("."), QStringLiteral(",")};
    int mismatches = 0;
    // The upper bound is 100 cubed, the largest product three fields of 0 to 100 can give.
    for (long product = 0; product <= 1'000'000; ++product) {
        const std::string ours =
            core::boardFootResultText(core::Product(product), english).toStdString();
        // Every mismatch is counted, but only the first ten are reported, which keeps the output
        // short.
        if (ours != reference(product) && ++mismatches <= 10)
            ADD_FAILURE() << "product " << product << ": got '" << ours << "', expected '"
                          << reference(product) << "'";
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ExhaustiveResultText, NegativeProductsMirrorThePositiveOnes)
{
    const core::Separators english{QStringLiteral("."), QStringLiteral(",")};
    for (long product = 1; product <= 100'000; ++product) {
        const QString positive = core::boardFootResultText(core::Product(product), english);
        const QString negative = core::boardFootResultText(-core::Product(product), english);
        // Stops at the first failing product, which the streamed value names.
        ASSERT_EQ(negative, QLatin1Char('-') + positive) << product;
    }
}

} // namespace
