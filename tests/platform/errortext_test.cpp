// SPDX-License-Identifier: MIT
#include "platform/errortext.h"
#include "printers.h"
#include "rownames.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// One row: the message given and the text expected from it.
struct Case {
    const char *name;
    const char *message;
    const char *shown;
};

class UncaughtErrorText : public testing::TestWithParam<Case> {};

// From the rows: a full stop is added only when the last character's code is above '.', so '/',
// digits and letters (é too) get one, while '-', ',', ')', '!', a space and '.' itself do not, and
// an empty message stays empty.
TEST_P(UncaughtErrorText, AppendsAFullStopOnlyAfterCharactersAboveIt)
{
    // Messages are UTF-8, so multi-byte endings such as é are read as one character.
    EXPECT_EQ(platform::uncaughtErrorText(QString::fromUtf8(GetParam().message)),
              QString::fromUtf8(GetParam().shown));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, UncaughtErrorText, testing::Values(
    Case{"Empty",              "",                  ""},
    Case{"PlainWords",         "Out of memory",     "Out of memory."},
    Case{"FullStop",           "Done.",             "Done."},
    Case{"ExclamationMark",    "Stop!",             "Stop!"},
    Case{"Comma",              "a, b,",             "a, b,"},
    Case{"ClosingParenthesis", "(x)",               "(x)"},
    Case{"TrailingSpace",      "trailing ",         "trailing "},
    Case{"Slash",              "path/",             "path/."},
    Case{"Digit",              "ends in 7",         "ends in 7."},
    Case{"Dash",               "dash-",             "dash-"},
    Case{"NonAsciiLetter",     "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9."}
), rownames::ByName());
// clang-format on

TEST(StartupErrorText, HasTwoLinesWithClassModuleAddressAndMessage)
{
    // The address 0x1234abcd must appear in upper-case hex at the end of the first line, followed
    // by a full stop; what comes between "at " and the digits is not checked.
    const QString text =
        platform::startupErrorText(QStringLiteral("std::bad_alloc"), QStringLiteral("kelvarin"),
                                   0x1234abcd, QStringLiteral("std::bad_alloc"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(
        lines[0].startsWith(QStringLiteral("Exception std::bad_alloc in module kelvarin at ")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("1234ABCD.")));
    EXPECT_EQ(lines[1], QStringLiteral("std::bad_alloc."));
}

// The second line keeps a looser rule than uncaughtErrorText: only a final '.' is left as it is,
// so "Failed!" becomes "Failed!.", and an empty message leaves nothing after the newline.
TEST(StartupErrorText, MessageFullStopRule)
{
    // Returns everything after the first newline, which is the message line.
    auto second = [](const char *m) {
        return platform::startupErrorText(QStringLiteral("E"), QStringLiteral("m"), 0,
                                          QString::fromUtf8(m))
            .section(QLatin1Char('\n'), 1);
    };
    EXPECT_EQ(second(""), QString());
    EXPECT_EQ(second("Failed."), QStringLiteral("Failed."));
    EXPECT_EQ(second("Failed!"), QStringLiteral("Failed!."));
    EXPECT_EQ(second("Failed"), QStringLiteral("Failed."));
}

} // namespace
