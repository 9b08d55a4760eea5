// SPDX-License-Identifier: MIT
#pragma once

// Tests that run their own executable as the program under test, to see how the program ends
// (exit code, stderr) or to signal it: `--program SCENARIO` makes the executable the program.

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QTest>

namespace selfprogram {

using Scenario = int (*)(int &argc, char **argv, const QByteArray &scenario);

// The test's main(): the program in `scenario` when asked to be, otherwise the Qt Test `Test`.
template <typename Test> int main(int argc, char *argv[], Scenario scenario)
{
    if (argc == 3 && QByteArray(argv[1]) == "--program") {
        const QByteArray name = argv[2];
        int programArgc = 1;
        return scenario(programArgc, argv, name);
    }
    QCoreApplication application(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

// Starts this executable as the program, in `scenario`.
inline void start(QProcess &program, const QByteArray &scenario)
{
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--program"), QString::fromLatin1(scenario)});
}

} // namespace selfprogram
