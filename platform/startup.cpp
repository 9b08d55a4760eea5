// SPDX-License-Identifier: MIT
#include "platform/startup.h"

#include "platform/commandline.h"
#include "platform/errortext.h"
#include "platform/resourcelimits.h"
#include "platform/sessionend.h"
#include "platform/tapplication.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <exception>
#include <typeinfo>

namespace platform {

namespace {

// Messages Qt prints while the application object is being built. They are held back: if the
// display cannot be opened, the first of them says why, in one line, instead of a cascade.
QStringList &heldMessages()
{
    static QStringList messages;
    return messages;
}

// The first of them in plain words, without Qt's category prefix.
QString &firstReason()
{
    static QString text;
    return text;
}

QtMessageHandler previousHandler = nullptr;
bool holdingMessages = false; // while the application object is being built
bool loopStarted = false;     // the first event loop has run

[[noreturn]] void endWithOneLine(const char *what, const QString &reason)
{
    std::fprintf(stderr, "%s: %s: %s\n", qPrintable(QCoreApplication::applicationName()), what,
                 qPrintable(reason));
    std::fflush(stderr);
    std::_Exit(1);
}

// Watches what Qt prints for the whole run; holds it back while the application object is built.
void programMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    static const QLatin1String threadFailure("QThread::start: Thread creation error");
    if (text.startsWith(threadFailure)) {
        // Qt goes on as if the thread ran, and whoever waits for it waits for ever (the session
        // bus connection that accessibility opens while the form is built, short of memory).
        const QString reason =
            QStringLiteral("a thread could not be created") + text.mid(threadFailure.size());
        endWithOneLine(loopStarted ? "ended" : "cannot start", reason);
    }
    if (!holdingMessages) {
        if (previousHandler)
            previousHandler(type, context, text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
        return;
    }
    if (type != QtFatalMsg) {
        heldMessages().append(qFormatLogMessage(type, context, text));
        if (firstReason().isEmpty())
            firstReason() = text;
        return;
    }
    const QString reason = firstReason().isEmpty() ? text : firstReason();
    endWithOneLine("cannot start, no usable display",
                   reason.section(QLatin1Char('\n'), 0, 0).trimmed());
}

void releaseHeldMessages()
{
    holdingMessages = false;
    for (const QString &message : std::as_const(heldMessages()))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    heldMessages().clear();
    firstReason().clear();
}

QString demangled(const char *name)
{
    int status = 0;
    char *readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString result = QString::fromLatin1(status == 0 && readable ? readable : name);
    std::free(readable);
    return result;
}

// Where a type lives: the file of the module that defines it, and its address there.
QString moduleOf(const void *address)
{
    Dl_info info{};
    if (dladdr(address, &info) != 0 && info.dli_fname && *info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
    return QCoreApplication::applicationName();
}

void reportStartupFailure(const std::type_info &type, const QString &message)
{
    const QString text = platform::startupErrorText(demangled(type.name()), moduleOf(&type),
                                                    reinterpret_cast<quintptr>(&type), message);
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // The window system would get "Application Error — <title>": Qt appends the display
        // name to every window's caption unless the caption already ends with it. The program
        // ends after this box, so nothing else needs the name any more.
        QGuiApplication::setApplicationDisplayName(QString());
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"), text,
                        QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }
}

// Writes an answer to --help or --version; 0 if it reached stdout, 1 if not (a closed pipe).
int answer(const std::string &text)
{
    const bool written = std::fputs(text.c_str(), stdout) >= 0;
    return std::fflush(stdout) == 0 && written ? 0 : 1;
}

} // namespace

int runProgram(int &argc, char **argv, const Identity &identity, const std::function<void()> &body)
{
    ignoreStraySignals();
    const LaunchRequest request = readCommandLine(argc, argv, identity);
    switch (request.action) {
    case LaunchRequest::Action::Help:
        return answer(helpText(identity));
    case LaunchRequest::Action::Version:
        return answer(versionText(identity));
    case LaunchRequest::Action::Refuse:
        std::fprintf(stderr, "%s\n", request.refusal.c_str());
        return 2;
    case LaunchRequest::Action::Run:
        break;
    }
    // Set before the application object exists, so that even its first messages carry the name.
    QCoreApplication::setOrganizationName(QString::fromUtf8(identity.organization));
    QCoreApplication::setApplicationName(QString::fromUtf8(identity.executable));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(identity.version));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(identity.desktopId));
    if (const QString shortage = resourceShortage(); !shortage.isEmpty())
        endWithOneLine("cannot start", shortage);
    holdingMessages = true;
    previousHandler = qInstallMessageHandler(programMessageHandler);
    try {
        TApplication application(argc, argv);
        releaseHeldMessages();
        QTimer::singleShot(0, &application, [] { loopStarted = true; });
        application.SetStartMinimized(request.minimized);
        try {
            body();
        } catch (const std::exception &error) {
            reportStartupFailure(typeid(error), QString::fromLocal8Bit(error.what()));
            return 1;
        } catch (...) {
            const std::type_info *type = abi::__cxa_current_exception_type();
            reportStartupFailure(type ? *type : typeid(void), QString());
            return 1;
        }
    } catch (const std::exception &error) {
        releaseHeldMessages();
        reportStartupFailure(typeid(error), QString::fromLocal8Bit(error.what()));
        return 1;
    }
    return 0;
}

} // namespace platform
