// SPDX-License-Identifier: MIT
// Reading the command line from any words, against a reference written here from the rules of
// platform/commandline.h alone: --help/-h and --version/-v answer (the first of them wins),
// --minimized/-iconic open minimized, Qt's options stay for Qt (a value-taking one with the
// word after it, whatever that is), and any other word ends the start with one line naming it.
// Also: the words left for Qt are the input's own, in order, followed by a null pointer.
//
// Input: the words of argv, each ended by a zero byte; the first is the program's name.

#include "fuzz/fuzzinput.h"
#include "platform/commandline.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

const platform::Identity identity{"kelvarin", "Maker", "1.0", "org.example.Kelvarin",
                                  "works out something"};

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

struct Expected {
    platform::LaunchRequest::Action action = platform::LaunchRequest::Action::Run;
    bool minimized = false;
    std::vector<std::string> kept; // after argv[0]
    std::string offending;         // for a refusal: the word named
};

Expected reference(const std::vector<std::string> &words)
{
    using Action = platform::LaunchRequest::Action;
    Expected out;
    bool answered = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string &word = words[i];
        const bool dashed = word.size() >= 2 && word[0] == '-';
        const std::string name = !dashed ? "" : word.substr(word[1] == '-' ? 2 : 1);
        const std::string bare = name.substr(0, name.find('='));
        if (oneOf(word, {"-h", "--help", "-v", "--version"})) {
            if (!answered)
                out.action = oneOf(word, {"-h", "--help"}) ? Action::Help : Action::Version;
            answered = true;
        } else if (oneOf(word, {"--minimized", "-iconic"})) {
            out.minimized = true;
        } else if (!dashed) {
            return {Action::Refuse, false, {}, word};
        } else if (bare != name && oneOf(bare, {"qmljsdebugger", "style", "stylesheet"})) {
            out.kept.push_back(word);
        } else if (oneOf(name, {"reverse", "widgetcount", "nograb", "dograb", "testability"})) {
            out.kept.push_back(word);
        } else if (oneOf(name, {"platform", "platformpluginpath", "platformtheme", "plugin",
                                "qwindowgeometry", "geometry", "qwindowicon", "icon",
                                "qwindowtitle", "title", "session", "display", "name", "visual",
                                "style", "stylesheet"})) {
            if (i + 1 >= words.size())
                return {Action::Refuse, false, {}, word};
            out.kept.push_back(word);
            out.kept.push_back(words[++i]);
        } else {
            return {Action::Refuse, false, {}, word};
        }
    }
    return out;
}

QString describe(const std::vector<std::string> &words)
{
    QString out = QStringLiteral("argv:");
    for (const std::string &word : words)
        out += QStringLiteral(" [%1]").arg(QString::fromLocal8Bit(word.c_str()));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += char(data[i]);
        }
    }
    if (!word.empty() || words.empty())
        words.push_back(word);

    // argv as main() gets it: the words, then a null pointer.
    std::vector<std::string> storage = words;
    std::vector<char *> argv;
    for (std::string &w : storage)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::vector<char *> given = argv;
    int argc = int(words.size());

    const platform::LaunchRequest request = platform::readCommandLine(argc, argv.data(), identity);
    const Expected expected = reference(words);
    const QString what = describe(words);

    FUZZ_CHECK(request.action == expected.action, what);
    if (request.action == platform::LaunchRequest::Action::Refuse) {
        const std::string &line = request.refusal;
        FUZZ_CHECK(line.rfind("kelvarin: ", 0) == 0, what);
        const std::string_view end = "; see 'kelvarin --help'";
        FUZZ_CHECK(line.size() > end.size() && line.substr(line.size() - end.size()) == end, what);
        // One line on stderr, whatever the word holds; it names the word.
        const bool control = std::any_of(line.begin(), line.end(),
                                         [](char c) { return (c >= 0 && c < 0x20) || c == 0x7f; });
        FUZZ_CHECK(!control,
                   what + QStringLiteral(" refusal: ") + QString::fromLocal8Bit(line.c_str()));
        const std::string &word = expected.offending;
        const bool plain = std::none_of(word.begin(), word.end(),
                                        [](char c) { return (c >= 0 && c < 0x20) || c == 0x7f; });
        FUZZ_CHECK(!plain || line.find("'" + word + "'") != std::string::npos, what);
        return 0;
    }
    FUZZ_CHECK(request.minimized == expected.minimized, what);
    FUZZ_CHECK(argc == int(expected.kept.size()) + 1, what);
    FUZZ_CHECK(argv[0] == given[0], what);
    FUZZ_CHECK(argv[std::size_t(argc)] == nullptr, what);
    // The words kept are the input's own pointers, in their order.
    auto from = given.begin() + 1;
    for (int i = 1; i < argc; ++i) {
        FUZZ_CHECK(argv[std::size_t(i)] == expected.kept[std::size_t(i - 1)], what);
        from = std::find(from, given.end(), argv[std::size_t(i)]);
        FUZZ_CHECK(from != given.end(), what);
        ++from;
    }
    return 0;
}
