// SPDX-License-Identifier: MIT
// The memory a field's undo history holds over a long session, with its bound (the default
// limit) and without it (the limit lifted), in one interleaved run:
//   keys:   300,000 key operations (digits, Backspace, caret moves, now and then Ctrl+Z);
//   pastes: 50 cycles of pasting 1,000,000 digits over the whole text, then deleting them all.
// Each case runs in a child process of its own, so that one case's freed memory cannot hide
// another's growth; it reports the history's entries and bytes and the process's resident
// memory growth and peak. Usage: kelvarin_undo_memory [rounds] (default 3).

#include "field/fieldeditor.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using field::EditMode;
using field::FieldEditor;

struct Figures {
    double entries = 0, historyMB = 0, residentGrowthMB = 0, peakMB = 0;
};

double residentMB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

double peakMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1e3; // kB
    return 0;
}

void keys(FieldEditor &editor)
{
    std::uint32_t seed = 12345;
    for (int i = 0; i < 300000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const std::uint32_t r = (seed >> 16) % 100;
        if (r < 70)
            editor.typeText(QString(QChar(u'0' + r % 10)), EditMode::Insert);
        else if (r < 85)
            editor.deleteBackward();
        else if (r < 90)
            editor.moveCaret(field::CaretMove::Left, false);
        else if (r < 95)
            editor.moveCaret(field::CaretMove::Right, false);
        else
            editor.undo(EditMode::Insert);
    }
}

void pastes(FieldEditor &editor)
{
    const QString digits(1000000, QLatin1Char('7'));
    for (int cycle = 0; cycle < 50; ++cycle) {
        editor.selectAll();
        editor.insertText(digits, EditMode::Insert);
        editor.selectAll();
        editor.deleteSelection();
    }
}

// Runs one case in a child process and reads its figures back through a pipe.
Figures runCase(const std::string &session, bool bounded)
{
    int fds[2];
    if (pipe(fds) != 0)
        std::abort();
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        FieldEditor editor;
        if (!bounded)
            editor.setUndoHistoryLimit(std::numeric_limits<std::size_t>::max());
        const double before = residentMB();
        session == "keys" ? keys(editor) : pastes(editor);
        const Figures f{double(editor.undoHistory().size()),
                        double(editor.undoHistoryBytes()) / 1e6, residentMB() - before, peakMB()};
        if (write(fds[1], &f, sizeof f) != sizeof f)
            _exit(1);
        _exit(0);
    }
    close(fds[1]);
    Figures f;
    const bool read_ = read(fds[0], &f, sizeof f) == sizeof f;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!read_ || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the %s case failed\n", session.c_str());
        std::exit(1);
    }
    return f;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::vector<std::pair<std::string, bool>> cases = {
        {"keys", true}, {"keys", false}, {"pastes", true}, {"pastes", false}};
    std::map<std::pair<std::string, bool>, std::vector<Figures>> runs;
    for (int round = 0; round < rounds; ++round)
        for (const auto &c : cases)
            runs[c].push_back(runCase(c.first, c.second));

    std::printf("medians of %d interleaved rounds; history limit %zu bytes\n", rounds,
                FieldEditor::kDefaultUndoLimit);
    std::printf("%-7s %-9s %9s %11s %15s %9s\n", "session", "history", "entries", "history MB",
                "resident +MB", "peak MB");
    for (const auto &c : cases) {
        auto column = [&](double Figures::*member) {
            std::vector<double> values;
            for (const Figures &f : runs[c])
                values.push_back(f.*member);
            return median(values);
        };
        std::printf("%-7s %-9s %9.0f %11.1f %15.1f %9.1f\n", c.first.c_str(),
                    c.second ? "bounded" : "unbounded", column(&Figures::entries),
                    column(&Figures::historyMB), column(&Figures::residentGrowthMB),
                    column(&Figures::peakMB));
    }
    return 0;
}
