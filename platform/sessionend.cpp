// SPDX-License-Identifier: MIT
#include "platform/sessionend.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kSessionEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// A request not yet answered by the event loop this long is taken as a stuck loop when the next
// one comes; two requests in a row from the session (SIGTERM, then SIGHUP) are not.
constexpr long long kUnansweredMs = 1000;

// A self-pipe: the handler writes one byte to the write end and the QSocketNotifier on the read
// end wakes the event loop. Both ends are non-blocking, so the handler's write cannot block when
// the pipe is full.
int signalPipe[2] = {-1, -1};
std::atomic<bool> watchdogArmed{false};
// Holds the monotonic time of the oldest request the loop has not drained yet.
std::atomic<long long> unansweredSinceMs{0}; // 0: every request answered
std::atomic<unsigned> graceSeconds{5};
char forcedEndLine[160] = "ended: the program did not close after the session-end signal\n";

// Only async-signal-safe work in the handlers.
void endNow()
{
    [[maybe_unused]] const auto written =
        ::write(STDERR_FILENO, forcedEndLine, std::strlen(forcedEndLine));
    ::_exit(1);
}

long long monotonicMs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // The +1 keeps a real timestamp from ever being 0, which is the "answered" mark.
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000 + 1;
}

void onSessionEnd(int)
{
    const int savedErrno = errno;
    const long long now = monotonicMs();
    long long since = 0;
    // If nothing is pending, this stores `now`; otherwise `since` receives the earlier time.
    // Example: SIGTERM at 5000 ms and SIGHUP at 5200 ms give 200, so it goes on; SIGINT at 6500 ms
    // gives 1500, so it ends.
    if (!unansweredSinceMs.compare_exchange_strong(since, now) && now - since >= kUnansweredMs)
        endNow(); // the loop has not answered the earlier request: it is stuck
    // Only the first request arms the alarm, so the grace period counts from that request.
    if (!watchdogArmed.exchange(true))
        ::alarm(graceSeconds);
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void onWatchdog(int)
{
    endNow();
}

void install(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by these signals resume rather than fail with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

bool ignoredAtStart(int signal)
{
    struct sigaction current = {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

} // namespace

void setSessionEndGrace(std::chrono::seconds grace)
{
    // Values of zero or below become 1, because alarm(0) would cancel the watchdog instead of
    // arming it.
    graceSeconds = static_cast<unsigned>(std::max<std::chrono::seconds::rep>(1, grace.count()));
}

void endSessionOnSignals(QObject *context, void (*closeMainWindow)())
{
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    const QByteArray line = QCoreApplication::applicationName().toLocal8Bit() +
                            ": ended: the event loop did not close the program in time after "
                            "the request to close\n";
    // The line is copied only if it fits with its terminator; otherwise the default text stays.
    if (static_cast<std::size_t>(line.size()) < sizeof forcedEndLine)
        std::memcpy(forcedEndLine, line.constData(), static_cast<std::size_t>(line.size()) + 1);
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [closeMainWindow] {
        char buffer[16];
        // The loop drains every pending byte, so several signals give one close per wake-up.
        while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        // This is cleared before closing, so a later signal starts a fresh one-second count.
        unansweredSinceMs = 0;
        closeMainWindow();
    });
    // SIGALRM is handled before the session signals can arm the alarm.
    install(SIGALRM, onWatchdog);
    for (const int signal : kSessionEndSignals) {
        if (!ignoredAtStart(signal))
            install(signal, onSessionEnd);
    }
}

void ignoreStraySignals()
{
    for (const int signal : {SIGPIPE, SIGUSR1, SIGUSR2})
        std::signal(signal, SIG_IGN);
}

} // namespace platform
