// SPDX-License-Identifier: MIT
// A failure during start-up: reported as "Application Error" in a box and on stderr, exit code 1.
// On an X server (QT_QPA_PLATFORM=xcb, the end-to-end run) the caption is also read back from
// the window system, as the window manager shows it.

#include "platform/startup.h"
#include "platform/tapplication.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

namespace {

// Holds what the zero-delay timer saw of the modal box. If no box was active when the timer fired,
// shown stays false and the other fields keep their empty defaults, so every box check below fails
// rather than crashing.
struct SeenBox {
    bool shown = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool onX11 = false;
    QString windowSystemTitle; // _NET_WM_NAME on X11
};

// The caption the X server holds for a window, as its window manager reads it.
QString windowSystemTitle(QWidget *window)
{
    // A box that is never exposed gives a marker text that cannot equal the expected quoted
    // caption, so the X server check fails instead of querying a window that has no caption yet.
    if (!QTest::qWaitForWindowExposed(window))
        return QStringLiteral("(never shown)");
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                          QStringLiteral("_NET_WM_NAME")});
    // If xprop is missing or times out after 10 s, the output is empty and the section below is an
    // empty string, which also fails the check.
    xprop.waitForFinished(10000);
    const QString line = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    return line.section(QLatin1String(" = "), 1); // the quoted caption
}

// An exception class of its own, so the check on the box's first line can look for its name.
class FormFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Returns 1 on failure so that main can add the results up into a count of failures.
int check(bool ok, const char *what)
{
    std::printf("%s: %s\n", ok ? "PASS" : "FAIL", what);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    SeenBox seen;
    bool ranAfterwards = false;
    const platform::Identity identity{"startup_failure_test", "Test", "1.0", "org.example.Test"};
    const int code = platform::runProgram(argc, argv, identity, [&] {
        // The lambda never processes events before it throws, so this timer can only fire once a
        // later event loop runs, and it then finds the box shown for the failure.
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                const bool onX11 = QGuiApplication::platformName() == QLatin1String("xcb");
                seen = {true,        box->windowTitle(),
                        box->text(), box->icon(),
                        onX11,       onX11 ? windowSystemTitle(box) : QString()};
                // Accepting the box ends its loop, which lets runProgram return with the exit
                // code.
                box->accept();
            }
        });
        // A title set before the failure, so the caption checks show that the box's caption is
        // exactly "Application Error" even when the application has a title.
        Application->SetTitle(QStringLiteral("Kelvarin"));
        throw FormFailure("The form could not be built");
        ranAfterwards = true; // never reached
    });

    // An empty text splits into one empty element, so the two-line check fails when no box was
    // seen.
    const QStringList lines = seen.text.split(QLatin1Char('\n'));
    int failures = 0;
    // Eight checks always run; the X server check adds one more only when the box was seen on xcb.
    int checks = 8;
    failures += check(code == 1, "start-up failure gives exit code 1");
    failures += check(!ranAfterwards, "start-up stops at the failure");
    failures += check(seen.shown, "a box reports the failure");
    failures += check(seen.title == QLatin1String("Application Error"), "box caption");
    if (seen.onX11) {
        std::printf("caption on the X server: %s\n", qPrintable(seen.windowSystemTitle));
        failures += check(seen.windowSystemTitle == QLatin1String("\"Application Error\""),
                          "box caption on the X server, nothing appended");
        ++checks;
    }
    failures += check(seen.icon == QMessageBox::Critical, "box icon is the error icon");
    failures += check(lines.size() == 2, "two lines of text");
    // value() returns an empty string for a missing line, so a short text fails these checks
    // instead of indexing out of range.
    failures += check(lines.value(0).startsWith(QLatin1String("Exception ")) &&
                          lines.value(0).contains(QLatin1String("FormFailure in module ")) &&
                          lines.value(0).endsWith(QLatin1Char('.')),
                      "first line names the error class and module");
    failures += check(lines.value(1) == QLatin1String("The form could not be built."),
                      "second line is the message with a full stop");
    std::printf("%d passed, %d failed\n", checks - failures, failures);
    return failures == 0 ? 0 : 1;
}
