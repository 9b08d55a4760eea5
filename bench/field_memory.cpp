// SPDX-License-Identifier: MIT
// Peak memory of a field holding a long text, offscreen: the resident set (VmRSS) and its peak
// (VmHWM) of this process with a window and a field, then after pasting that many digits with
// Ctrl+V, pressing End, typing a digit, clicking and painting.
//
//   kelvarin_field_memory [digits]      (10,000,000 unless given)

#include "field/tintspinedit.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>

#include <cstdio>

namespace {

// A line of /proc/self/status in KiB, e.g. "VmHWM".
long statusKiB(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(status.readAll());
    const QRegularExpression line(QStringLiteral("%1:\\s+(\\d+) kB").arg(QLatin1String(name)));
    const QRegularExpressionMatch match = line.match(text);
    return match.hasMatch() ? match.captured(1).toLong() : -1;
}

void report(const char *when)
{
    std::printf("%-36s VmRSS %7.1f MiB   VmHWM (peak) %7.1f MiB\n", when,
                statusKiB("VmRSS") / 1024.0, statusKiB("VmHWM") / 1024.0);
}

void key(QWidget *to, int key, const QString &text, Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(to, &release);
}

void click(QWidget *to, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, to->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, to->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(to, &release);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qsizetype digits = argc > 1 ? QString::fromLatin1(argv[1]).toLongLong() : 10000000;

    QWidget window;
    window.resize(200, 60);
    auto *field = new TIntSpinEdit(&window);
    field->setGeometry(10, 10, 100, 21);
    window.show();
    QApplication::processEvents();
    field->setFocus(Qt::TabFocusReason);
    QImage image(field->size(), QImage::Format_ARGB32_Premultiplied);
    field->render(&image);
    report("window and field, painted:");

    {
        QString text(digits, Qt::Uninitialized);
        for (qsizetype i = 0; i < digits; ++i)
            text[i] = QLatin1Char(char('0' + (i + 1) % 10));
        QApplication::clipboard()->setText(text);
    }
    report("the digits on the clipboard:");
    key(field, Qt::Key_V, {}, Qt::ControlModifier); // over the selected "0"
    field->render(&image);
    key(field, Qt::Key_End, {});
    field->render(&image);
    key(field, Qt::Key_5, QStringLiteral("5"));
    field->render(&image);
    click(field, QPoint(field->textAreaRect().center()));
    field->render(&image);
    std::printf("%lld digits in the field\n", static_cast<long long>(field->text().size()));
    report("pasted, End, a digit, a click:");
    return 0;
}
