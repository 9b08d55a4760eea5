// SPDX-License-Identifier: MIT
// A thread that Qt cannot create ends the program with one line and exit code 1, before the
// event loop runs ("cannot start") and after ("ended"), instead of leaving whoever waits for the
// thread waiting for ever. The threads fail here because their stacks cannot be had.
//
// Each row runs this test's own executable as the program (`--program WHEN`).

#include "platform/startup.h"
#include "platform/tapplication.h"
#include "selfprogram.h"

#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <pthread.h>

namespace {

void startAThread()
{
    // Every new thread asks for a stack larger than any address space.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, std::size_t{1} << 46);
    pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
    QThread *thread = QThread::create([] {});
    thread->start();
    thread->wait(); // never returns if the failure went unnoticed
}

int runScenario(int &argc, char **argv, const QByteArray &when)
{
    const platform::Identity identity{"startup_thread_test", "Test", "1.0", "org.example.Test"};
    return platform::runProgram(argc, argv, identity, [&when] {
        if (when == "start-up") {
            startAThread();
            return;
        }
        QTimer::singleShot(0, startAThread);
        QTimer::singleShot(10000, [] { QCoreApplication::exit(3); }); // went unnoticed
        Application->exec();
    });
}

} // namespace

class StartupThreadTest : public QObject {
    Q_OBJECT

private slots:
    void threadThatCannotBeCreated_data();
    void threadThatCannotBeCreated();
};

void StartupThreadTest::threadThatCannotBeCreated_data()
{
    QTest::addColumn<QByteArray>("when");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("at start-up") << QByteArray("start-up")
                                 << QByteArray("startup_thread_test: cannot start: a thread could "
                                               "not be created");
    QTest::newRow("in the event loop")
        << QByteArray("running")
        << QByteArray("startup_thread_test: ended: a thread could not be created");
}

void StartupThreadTest::threadThatCannotBeCreated()
{
    QFETCH(QByteArray, when);
    QFETCH(QByteArray, line);
    QProcess program;
    selfprogram::start(program, when);
    QVERIFY2(program.waitForFinished(30000), "still running 30 s after its start");
    QList<QByteArray> ours; // the program's own lines, not the environment's warnings
    for (const QByteArray &each : program.readAllStandardError().trimmed().split('\n'))
        if (each.startsWith("startup_thread_test:"))
            ours << each;
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(ours.size(), 1);
    QVERIFY2(ours.front().startsWith(line), ours.front().constData());
}

int main(int argc, char *argv[])
{
    return selfprogram::main<StartupThreadTest>(argc, argv, runScenario);
}

#include "startup_thread_test.moc"
