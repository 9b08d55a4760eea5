// SPDX-License-Identifier: MIT
// The session ending (SIGTERM) while the box of a failed start-up is open ends the program as
// the box's OK does: the box closes and the exit code is 1.

#include "platform/startup.h"
#include "platform/tapplication.h"

#include <QMessageBox>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <stdexcept>

int main(int argc, char *argv[])
{
    bool signalled = false;
    bool closedByWatchdog = false;
    const platform::Identity identity{"startup_sigterm_test", "Test", "1.0", "org.example.Test"};
    const int code = platform::runProgram(argc, argv, identity, [&] {
        QTimer *poll = new QTimer(Application);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [&] {
            if (!signalled && qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                signalled = true;
                std::raise(SIGTERM);
            }
        });
        poll->start();
        // If the signal is ignored, the box is closed after 10 s instead and the test fails.
        QTimer::singleShot(10000, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                closedByWatchdog = true;
                box->accept();
            }
        });
        throw std::runtime_error("The form could not be built");
    });

    int failures = 0;
    auto check = [&](bool ok, const char *what) {
        std::printf("%s: %s\n", ok ? "PASS" : "FAIL", what);
        failures += ok ? 0 : 1;
    };
    check(signalled, "SIGTERM was sent while the box was open");
    check(!closedByWatchdog, "the box closed on SIGTERM");
    check(code == 1, "exit code 1, as after the box's OK");
    std::printf("%d passed, %d failed\n", 3 - failures, failures);
    return failures == 0 ? 0 : 1;
}
