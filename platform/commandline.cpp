// SPDX-License-Identifier: MIT
#include "platform/commandline.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {

namespace {

// Qt's own options, as the application object and its X11 and Wayland platforms read them;
// each may be written with one dash or two.
constexpr std::array<std::string_view, 16> qtOptionsWithValue{"platform",
                                                              "platformpluginpath",
                                                              "platformtheme",
                                                              "plugin",
                                                              "qwindowgeometry",
                                                              "geometry",
                                                              "qwindowicon",
                                                              "icon",
                                                              "qwindowtitle",
                                                              "title",
                                                              "session",
                                                              "display",
                                                              "name",
                                                              "visual",
                                                              "style",
                                                              "stylesheet"};
constexpr std::array<std::string_view, 5> qtFlags{"reverse", "widgetcount", "nograb", "dograb",
                                                  "testability"};
// Qt options that take their value after "=" only (-qmljsdebugger=port:1234), or may (-style=).
constexpr std::array<std::string_view, 3> qtOptionsWithJoinedValue{"qmljsdebugger", "style",
                                                                   "stylesheet"};

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N> &names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// "-platform" and "--platform" -> "platform"; anything not starting with a dash -> "".
std::string_view optionName(std::string_view word)
{
    // Words shorter than two characters and words without a leading dash give an empty name, which
    // readCommandLine refuses as an argument; "--" also gives an empty name, since removing two
    // dashes leaves nothing.
    if (word.size() < 2 || word[0] != '-')
        return {};
    // Only one or two dashes are removed: "---platform" gives "-platform", which matches no option
    // and is refused as unknown.
    word.remove_prefix(word[1] == '-' ? 2 : 1);
    return word;
}

// A word as the refusal shows it: control characters (a line break, a terminal's escape) written
// as \n, \t, \r or \xNN, so the refusal stays one line and prints as it reads.
std::string shown(std::string_view word)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        // Printable ASCII and every byte from 0x80 up pass unchanged, so UTF-8 in a word stays
        // readable; only bytes below 0x20 and 0x7f are escaped, e.g. ESC becomes "\x1b".
        if (byte >= 0x20 && byte != 0x7f)
            out += c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else
            out += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
    }
    return out;
}

std::string refusal(const Identity &identity, const std::string &what)
{
    // E.g. "prog: unknown option '--x'; see 'prog --help'", always one line with no newline of its
    // own.
    return std::string(identity.executable) + ": " + what + "; see '" + identity.executable +
           " --help'";
}

} // namespace

LaunchRequest readCommandLine(int &argc, char **argv, const Identity &identity)
{
    LaunchRequest request;
    bool answer = false; // --help or --version seen: the first of them wins
    // argv[0] stays where it is; kept counts the words left for Qt, and when argc is 0 no word is
    // moved.
    int kept = argc > 0 ? 1 : 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        const std::string_view name = optionName(word);
        // The name up to its first "=": "style=fusion" gives "style"; without "=", find gives npos
        // and bare equals name.
        const std::string_view bare = name.substr(0, name.find('='));
        // Tested before the option lists, so "-h" and "-v" are never refused as unknown; like
        // --minimized, these words are taken out of argv.
        if (word == "-h" || word == "--help" || word == "-v" || word == "--version") {
            // A later --help or --version is still removed but changes nothing, so "-v -h" gives
            // Version; reading goes on, so a wrong word later still ends in Refuse.
            if (!answer) {
                const bool help = word == "-h" || word == "--help";
                request.action =
                    help ? LaunchRequest::Action::Help : LaunchRequest::Action::Version;
                answer = true;
            }
        } else if (word == "--minimized" || word == "-iconic") {
            request.minimized = true;
        } else if (name.empty()) {
            return {LaunchRequest::Action::Refuse, false,
                    refusal(identity, "unexpected argument '" + shown(word) + "'")};
        } else if (bare != name && isOneOf(bare, qtOptionsWithJoinedValue)) {
            argv[kept++] = argv[i];
        } else if (isOneOf(name, qtFlags)) {
            argv[kept++] = argv[i];
        } else if (isOneOf(name, qtOptionsWithValue)) {
            // The value is the next word, whatever it looks like: in "-display -h", "-h" is kept
            // as the display.
            if (i + 1 >= argc)
                return {LaunchRequest::Action::Refuse, false,
                        refusal(identity, "option '" + shown(word) + "' needs a value")};
            // The option and its value move down together; kept never passes i, so no word that is
            // still to be read is overwritten.
            argv[kept++] = argv[i++];
            argv[kept++] = argv[i];
        } else {
            return {LaunchRequest::Action::Refuse, false,
                    refusal(identity, "unknown option '" + shown(word) + "'")};
        }
    }
    // Marks the new end with a null pointer, as argv[argc] is at the start; when nothing was
    // removed, argv[argc] is left as it was.
    if (kept < argc)
        argv[kept] = nullptr;
    argc = kept;
    return request;
}

std::string helpText(const Identity &identity)
{
    const std::string program = identity.executable;
    std::string summary = identity.summary;
    // Only the first byte is raised: "does things" becomes "Does things."; an empty summary leaves
    // a line of just ".".
    if (!summary.empty())
        summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
    return "Usage: " + program + " [--minimized] [Qt option ...]\n" + summary +
           ".\n"
           "\n"
           "  -h, --help             show this help and exit\n"
           "  -v, --version          show the version and exit\n"
           "      --minimized, -iconic\n"
           "                         open the window minimized\n"
           "\n"
           "Qt's own options work as in every Qt program, among them -platform NAME,\n"
           "-display DISPLAY and -qwindowgeometry WIDTHxHEIGHT+X+Y.\n"
           "Exit status: 0 when done, 1 when the program cannot start, 2 for a wrong option.\n"
           "The manual page " +
           program + "(1) says more.\n";
}

std::string versionText(const Identity &identity)
{
    // As GNU programs answer: name and version, then copyright and licence, where known.
    std::string text = std::string(identity.executable) + " " + identity.version + "\n";
    if (*identity.copyright)
        text += std::string("Copyright (C) ") + identity.copyright + "\n";
    if (*identity.license)
        text += std::string("License ") + identity.license + ": <https://spdx.org/licenses/" +
                identity.license +
                ".html>.\n"
                "This is free software: you are free to change and redistribute it.\n"
                "There is NO WARRANTY, to the extent permitted by law.\n";
    return text;
}

} // namespace platform
