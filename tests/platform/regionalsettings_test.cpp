// SPDX-License-Identifier: MIT
// Which of LC_ALL, LC_NUMERIC and LANG names the user's number formats, as the separators
// read from them show.

#include "platform/regionalsettings.h"
#include "printers.h"
#include "rownames.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// One row: the three variables as set for the test, and the separators expected from whichever of
// them wins.
struct Environment {
    const char *name;
    const char *lcAll;     // nullptr: unset
    const char *lcNumeric; // nullptr: unset
    const char *lang;      // nullptr: unset
    const char *decimal;
    const char *group;
};

// Prints the environment of the row, with "(unset)" for a null value, so a failing row shows what
// was in force.
void PrintTo(const Environment &e, std::ostream *os)
{
    auto shown = [](const char *v) { return v ? v : "(unset)"; };
    *os << "LC_ALL=" << shown(e.lcAll) << " LC_NUMERIC=" << shown(e.lcNumeric)
        << " LANG=" << shown(e.lang);
}

void setOrUnset(const char *name, const char *value)
{
    // setenv overwrites any earlier value, and null unsets, so all three variables are fully set
    // by each row and none keeps a value from an earlier row or from the test runner.
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

class RegionalSeparators : public testing::TestWithParam<Environment> {};

TEST_P(RegionalSeparators, ComeFromTheFirstVariableSet)
{
    const Environment &e = GetParam();
    // All three are set before reading, as the separators are read from the environment at the
    // time of the call.
    setOrUnset("LC_ALL", e.lcAll);
    setOrUnset("LC_NUMERIC", e.lcNumeric);
    setOrUnset("LANG", e.lang);
    // From the rows: LC_ALL wins over LC_NUMERIC, which wins over LANG, and an empty value counts
    // as unset; de_CH groups with U+2019, not an ASCII apostrophe.
    const core::Separators read = platform::readRegionalSeparators();
    EXPECT_EQ(read.decimal, QString::fromUtf8(e.decimal));
    EXPECT_EQ(read.group, QString::fromUtf8(e.group));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Precedence, RegionalSeparators, testing::Values(
    Environment{"LcAllAlone",               "de_DE.UTF-8", nullptr,       nullptr,       ",", "."},
    Environment{"LcAllOverTheRest",         "de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", ",", "."}, // LC_ALL over the rest
    Environment{"LcAllOverTheRestEnglish",  "en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", ".", ","},
    Environment{"LcNumericOverLang",        nullptr,       "de_DE.UTF-8", "en_US.UTF-8", ",", "."}, // LC_NUMERIC over LANG
    Environment{"LcNumericOverLangEnglish", nullptr,       "en_US.UTF-8", "de_DE.UTF-8", ".", ","},
    Environment{"LangAlone",                nullptr,       nullptr,       "de_DE.UTF-8", ",", "."},
    Environment{"EmptyCountsAsUnset",       "",            "",            "de_DE.UTF-8", ",", "."}, // empty counts as unset
    Environment{"SwissApostrophe",          nullptr,       nullptr,       "de_CH.UTF-8", ".", "\u2019"}
), rownames::ByName());
// clang-format on

} // namespace
