// SPDX-License-Identifier: MIT
#include "platform/commandline.h"

#include "rownames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Action = platform::LaunchRequest::Action;
using Words = std::vector<std::string>;

const platform::Identity identity{
    "prog", "Maker", "1.2.3.4", "org.example.Prog", "count the beans", "2026 Maker Ltd", "MIT"};

// One table row: the words after argv[0] and what readCommandLine should make of them.
struct Case {
    const char *name;
    Words arguments; // after argv[0]
    Action action;
    // Checked for Run, Help and Version alike, never for Refuse.
    bool minimized;
    Words left;        // what stays for the application object (Run only)
    std::string error; // the line on stderr (Refuse only), after "prog: "
};

// Each argument in brackets, so a failing row shows where each word begins and ends, even for a
// word with spaces or control characters.
std::ostream &operator<<(std::ostream &out, const Case &c)
{
    for (const std::string &word : c.arguments)
        out << '[' << word << ']';
    return out;
}

class ReadCommandLine : public testing::TestWithParam<Case> {};

// From the rows: Qt options keep their values, even a value spelt "--help"; the first of help or
// version wins; any unknown option or stray word refuses, even after --help; control characters in
// the offending word come out escaped.
TEST_P(ReadCommandLine, AnswersRunsOrRefusesAndLeavesQtItsOptions)
{
    const Case &c = GetParam();
    // argv points into the strings held by `words`, so `words` must outlive every use of argv
    // below.
    Words words{"prog"};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    // main's argv ends in a null pointer, and the Run check below expects it still at argv[argc]
    // after the program's own options are taken out.
    argv.push_back(nullptr);
    int argc = int(words.size());

    // argc and the argv array may be rewritten in place: the checks below read the remaining words
    // from argv[1] up to the new argc.
    const platform::LaunchRequest request = platform::readCommandLine(argc, argv.data(), identity);

    EXPECT_EQ(request.action, c.action);
    // A refusal is checked only by its message, "prog: " + error + "; see 'prog --help'".
    if (c.action == Action::Refuse) {
        EXPECT_EQ(request.refusal, "prog: " + c.error + "; see 'prog --help'");
        return;
    }
    // Any other action carries no refusal text.
    EXPECT_TRUE(request.refusal.empty());
    EXPECT_EQ(request.minimized, c.minimized);
    if (c.action == Action::Run) {
        // For example {"-platform", "xcb", "--minimized"} leaves argc at 3, with argv[1] and
        // argv[2] holding "-platform" and "xcb".
        Words left(argv.begin() + 1, argv.begin() + argc);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(argv[argc], nullptr);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ReadCommandLine, testing::Values(
    Case{"NoArguments",             {},                                           Action::Run,     false, {}, ""},
    Case{"Minimized",               {"--minimized"},                              Action::Run,     true,  {}, ""},
    Case{"Iconic",                  {"-iconic"},                                  Action::Run,     true,  {}, ""},
    Case{"QtOptionWithValueKept",   {"-platform", "xcb", "--minimized"},          Action::Run,     true,  {"-platform", "xcb"}, ""},
    Case{"QtOptionWithTwoDashes",   {"--platform", "offscreen"},                  Action::Run,     false, {"--platform", "offscreen"}, ""},
    Case{"SeveralQtOptions",        {"-display", ":5", "-qwindowgeometry", "9x9+1+2"}, Action::Run, false, {"-display", ":5", "-qwindowgeometry", "9x9+1+2"}, ""},
    Case{"QtOptionsAroundIconic",   {"-style=Fusion", "-reverse", "-iconic"},     Action::Run,     true,  {"-style=Fusion", "-reverse"}, ""},
    Case{"QtOptionsWithEquals",     {"-style", "Fusion", "-qmljsdebugger=port:1234"}, Action::Run, false, {"-style", "Fusion", "-qmljsdebugger=port:1234"}, ""},
    Case{"HelpAsAQtOptionValue",    {"-qwindowtitle", "--help"},                  Action::Run,     false, {"-qwindowtitle", "--help"}, ""},
    Case{"Help",                    {"--help"},                                   Action::Help,    false, {}, ""},
    Case{"ShortHelp",               {"-h"},                                       Action::Help,    false, {}, ""},
    Case{"Version",                 {"--version"},                                Action::Version, false, {}, ""},
    Case{"ShortVersion",            {"-v"},                                       Action::Version, false, {}, ""},
    Case{"VersionBeforeHelp",       {"--version", "--help"},                      Action::Version, false, {}, ""},
    Case{"HelpBeforeVersion",       {"-platform", "xcb", "--help", "-v"},         Action::Help,    false, {}, ""},
    Case{"UnknownOption",           {"--bogus"},                                  Action::Refuse,  false, {}, "unknown option '--bogus'"},
    Case{"MisspeltOptionAfterHelp", {"--help", "--minimised"},                    Action::Refuse,  false, {}, "unknown option '--minimised'"},
    Case{"IconicWithTwoDashes",     {"--iconic"},                                 Action::Refuse,  false, {}, "unknown option '--iconic'"},
    Case{"QmlDebuggerWithoutValue", {"-qmljsdebugger"},                           Action::Refuse,  false, {}, "unknown option '-qmljsdebugger'"},
    Case{"VersionWithValue",        {"--version=2"},                              Action::Refuse,  false, {}, "unknown option '--version=2'"},
    Case{"MissingValue",            {"--minimized", "-platform"},                 Action::Refuse,  false, {}, "option '-platform' needs a value"},
    Case{"FileArgument",            {"boards.txt"},                               Action::Refuse,  false, {}, "unexpected argument 'boards.txt'"},
    Case{"LoneDash",                {"-"},                                        Action::Refuse,  false, {}, "unexpected argument '-'"},
    Case{"NewlineEscaped",          {"two\nlines"},                               Action::Refuse,  false, {}, "unexpected argument 'two\\nlines'"},
    Case{"EscapeSequenceEscaped",   {"--red\x1b[31m\t"},                          Action::Refuse,  false, {}, "unknown option '--red\\x1b[31m\\t'"},
    Case{"CarriageReturnEscaped",   {"-platform\r"},                              Action::Refuse,  false, {}, "unknown option '-platform\\r'"}
), rownames::ByName());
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
    // rfind from position 0 returns 0 only if the help text begins with the usage line and the
    // summary.
    EXPECT_EQ(help.rfind("Usage: prog [--minimized] [Qt option ...]\nCount the beans.\n", 0), 0u)
        << help;
    // Each of the program's own options, paired with its other spelling, and the manual page
    // reference must appear somewhere.
    for (const char *option : {"-h, --help", "-v, --version", "--minimized, -iconic", "prog(1)"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // The help text ends in a newline.
    EXPECT_EQ(help.back(), '\n');
}

} // namespace
