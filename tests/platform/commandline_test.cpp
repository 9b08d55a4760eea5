// SPDX-License-Identifier: MIT
#include "platform/commandline.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Action = platform::LaunchRequest::Action;
using Words = std::vector<std::string>;

const platform::Identity identity{
    "prog", "Maker", "1.2.3.4", "org.example.Prog", "count the beans", "2026 Maker Ltd", "MIT"};

struct Case {
    Words arguments; // after argv[0]
    Action action;
    bool minimized;
    Words left;        // what stays for the application object (Run only)
    std::string error; // the line on stderr (Refuse only), after "prog: "
};

std::ostream &operator<<(std::ostream &out, const Case &c)
{
    for (const std::string &word : c.arguments)
        out << '[' << word << ']';
    return out;
}

class ReadCommandLine : public testing::TestWithParam<Case> {};

TEST_P(ReadCommandLine, AnswersRunsOrRefusesAndLeavesQtItsOptions)
{
    const Case &c = GetParam();
    Words words{"prog"};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int argc = int(words.size());

    const platform::LaunchRequest request = platform::readCommandLine(argc, argv.data(), identity);

    EXPECT_EQ(request.action, c.action);
    if (c.action == Action::Refuse) {
        EXPECT_EQ(request.refusal, "prog: " + c.error + "; see 'prog --help'");
        return;
    }
    EXPECT_TRUE(request.refusal.empty());
    EXPECT_EQ(request.minimized, c.minimized);
    if (c.action == Action::Run) {
        Words left(argv.begin() + 1, argv.begin() + argc);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(argv[argc], nullptr);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ReadCommandLine, testing::Values(
    Case{{},                                           Action::Run,     false, {}, ""},
    Case{{"--minimized"},                              Action::Run,     true,  {}, ""},
    Case{{"-iconic"},                                  Action::Run,     true,  {}, ""},
    Case{{"-platform", "xcb", "--minimized"},          Action::Run,     true,  {"-platform", "xcb"}, ""},
    Case{{"--platform", "offscreen"},                  Action::Run,     false, {"--platform", "offscreen"}, ""},
    Case{{"-display", ":5", "-qwindowgeometry", "9x9+1+2"}, Action::Run, false, {"-display", ":5", "-qwindowgeometry", "9x9+1+2"}, ""},
    Case{{"-style=Fusion", "-reverse", "-iconic"},     Action::Run,     true,  {"-style=Fusion", "-reverse"}, ""},
    Case{{"-style", "Fusion", "-qmljsdebugger=port:1234"}, Action::Run, false, {"-style", "Fusion", "-qmljsdebugger=port:1234"}, ""},
    Case{{"-qwindowtitle", "--help"},                  Action::Run,     false, {"-qwindowtitle", "--help"}, ""},
    Case{{"--help"},                                   Action::Help,    false, {}, ""},
    Case{{"-h"},                                       Action::Help,    false, {}, ""},
    Case{{"--version"},                                Action::Version, false, {}, ""},
    Case{{"-v"},                                       Action::Version, false, {}, ""},
    Case{{"--version", "--help"},                      Action::Version, false, {}, ""},
    Case{{"-platform", "xcb", "--help", "-v"},         Action::Help,    false, {}, ""},
    Case{{"--bogus"},                                  Action::Refuse,  false, {}, "unknown option '--bogus'"},
    Case{{"--help", "--minimised"},                    Action::Refuse,  false, {}, "unknown option '--minimised'"},
    Case{{"--iconic"},                                 Action::Refuse,  false, {}, "unknown option '--iconic'"},
    Case{{"-qmljsdebugger"},                           Action::Refuse,  false, {}, "unknown option '-qmljsdebugger'"},
    Case{{"--version=2"},                              Action::Refuse,  false, {}, "unknown option '--version=2'"},
    Case{{"--minimized", "-platform"},                 Action::Refuse,  false, {}, "option '-platform' needs a value"},
    Case{{"boards.txt"},                               Action::Refuse,  false, {}, "unexpected argument 'boards.txt'"},
    Case{{"-"},                                        Action::Refuse,  false, {}, "unexpected argument '-'"}
));
// clang-format on

// Name and version, then copyright and licence as GNU programs give them.
TEST(CommandLineAnswers, VersionGivesCopyrightAndLicence)
{
    EXPECT_EQ(platform::versionText(identity),
              "prog 1.2.3.4\n"
              "Copyright (C) 2026 Maker Ltd\n"
              "License MIT: <https://spdx.org/licenses/MIT.html>.\n"
              "This is free software: you are free to change and redistribute it.\n"
              "There is NO WARRANTY, to the extent permitted by law.\n");
    platform::Identity unknown = identity;
    unknown.copyright = "";
    unknown.license = "";
    EXPECT_EQ(platform::versionText(unknown), "prog 1.2.3.4\n");
}

TEST(CommandLineAnswers, HelpShowsUsageSummaryAndEveryOwnOption)
{
    const std::string help = platform::helpText(identity);
    EXPECT_EQ(help.rfind("Usage: prog [--minimized] [Qt option ...]\nCount the beans.\n", 0), 0u)
        << help;
    for (const char *option : {"-h, --help", "-v, --version", "--minimized, -iconic", "prog(1)"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_EQ(help.back(), '\n');
}

} // namespace
