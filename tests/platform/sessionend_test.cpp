// SPDX-License-Identifier: MIT
// Signals at the running program: the session's end closes it even with a box open; a stuck event
// loop is ended by a second request or by the watchdog, with exit code 1; a signal ignored at
// start (nohup) stays ignored; stray signals (SIGPIPE, SIGUSR1, SIGUSR2) do not end it.
//
// Each row runs this test's own executable as the program (`--program SCENARIO`), through
// platform::runProgram as the real one starts, and signals it from here.

#include "core/errorhandoff.h"
#include "platform/sessionend.h"
#include "platform/startup.h"
#include "platform/tapplication.h"
#include "selfprogram.h"

#include <QProcess>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

// The program's side. It says "ready" on stdout once it is in the state the row signals, and
// answers each line on stdin with "alive" while its event loop runs.
void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class PlainForm : public TForm {
public:
    explicit PlainForm(QWidget *parent = nullptr) : TForm(parent) { resize(200, 100); }
};

void answerOnStdin(QObject *context)
{
    auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) > 0)
            say("alive");
    });
}

int runScenario(int &argc, char **argv, const QByteArray &scenario)
{
    const platform::Identity identity{"sessionend_test", "Test", "1.0", "org.example.Test"};
    return platform::runProgram(argc, argv, identity, [&scenario] {
        // A long watchdog where the row shows the second request at work.
        platform::setSessionEndGrace(std::chrono::seconds(scenario == "stuck-long" ? 60 : 1));
        PlainForm *form = nullptr;
        Application->CreateForm(form);
        answerOnStdin(form);
        QTimer::singleShot(0, form, [&scenario] {
            if (scenario == "box") {
                QTimer::singleShot(0, [] { say("ready"); });
                try {
                    throw std::runtime_error("Something failed");
                } catch (...) {
                    core::handOverException(); // the error box, open until answered
                }
            } else if (scenario.startsWith("stuck")) {
                say("ready");
                for (;;) // a handler that never returns
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            } else {
                say("ready");
            }
        });
        Application->Run();
    });
}

} // namespace

class SessionEndTest : public QObject {
    Q_OBJECT

private slots:
    void signalsAtTheRunningProgram_data();
    void signalsAtTheRunningProgram();
};

void SessionEndTest::signalsAtTheRunningProgram_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<bool>("hangupIgnoredAtStart");
    QTest::addColumn<QList<int>>("signalsSent"); // 0: wait 1.5 s
    QTest::addColumn<int>("exitCode");           // -1: still running, answering
    QTest::addColumn<bool>("endedByForce");      // the one line of a forced end on stderr

    using L = QList<int>;
    // clang-format off
    QTest::newRow("SIGTERM closes")                 << QByteArray("idle") << false << L{SIGTERM} << 0 << false;
    QTest::newRow("SIGHUP closes")                  << QByteArray("idle") << false << L{SIGHUP} << 0 << false;
    QTest::newRow("SIGINT closes")                  << QByteArray("idle") << false << L{SIGINT} << 0 << false;
    QTest::newRow("SIGTERM then SIGHUP at once")    << QByteArray("idle") << false << L{SIGTERM, SIGHUP} << 0 << false;
    QTest::newRow("SIGTERM with the error box open") << QByteArray("box") << false << L{SIGTERM} << 0 << false;
    QTest::newRow("SIGHUP ignored at start (nohup)") << QByteArray("idle") << true << L{SIGHUP} << -1 << false;
    QTest::newRow("SIGPIPE, SIGUSR1, SIGUSR2")      << QByteArray("idle") << false << L{SIGPIPE, SIGUSR1, SIGUSR2} << -1 << false;
    QTest::newRow("stuck loop: the watchdog")       << QByteArray("stuck") << false << L{SIGTERM} << 1 << true;
    QTest::newRow("stuck loop: a second SIGTERM")   << QByteArray("stuck-long") << false << L{SIGTERM, 0, SIGTERM} << 1 << true;
    // clang-format on
}

void SessionEndTest::signalsAtTheRunningProgram()
{
    QFETCH(QByteArray, scenario);
    QFETCH(bool, hangupIgnoredAtStart);
    QFETCH(QList<int>, signalsSent);
    QFETCH(int, exitCode);
    QFETCH(bool, endedByForce);

    QProcess program;
    program.setChildProcessModifier([hangupIgnoredAtStart] {
        // What a launcher hands on: default dispositions (QProcess ignores SIGPIPE in its own
        // process), or SIGHUP ignored as nohup leaves it.
        for (const int signal : {SIGPIPE, SIGUSR1, SIGUSR2, SIGHUP, SIGTERM, SIGINT})
            std::signal(signal, SIG_DFL);
        if (hangupIgnoredAtStart)
            std::signal(SIGHUP, SIG_IGN);
    });
    selfprogram::start(program, scenario);
    QVERIFY(program.waitForStarted());
    const auto readLine = [&program](int timeoutMs) {
        while (!program.canReadLine() && program.waitForReadyRead(timeoutMs)) {
        }
        return program.readLine().trimmed();
    };
    QCOMPARE(readLine(20000), QByteArray("ready"));

    const qint64 pid = program.processId();
    for (const int signal : signalsSent) {
        if (signal == 0)
            QTest::qWait(1500);
        else
            ::kill(static_cast<pid_t>(pid), signal);
    }

    if (exitCode < 0) {
        program.write("ping\n");
        QCOMPARE(readLine(20000), QByteArray("alive"));
        // Its event loop has run since the signals came: a close they asked for ends it now.
        QVERIFY2(!program.waitForFinished(1000), "the signals ended the program");
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        return;
    }
    QVERIFY2(program.waitForFinished(20000), "still running 20 s after the signals");
    const QByteArray errors = program.readAllStandardError();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    QCOMPARE(errors.contains("sessionend_test: ended: "), endedByForce);
}

int main(int argc, char *argv[])
{
    return selfprogram::main<SessionEndTest>(argc, argv, runScenario);
}

#include "sessionend_test.moc"
