// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

class QObject;

namespace platform {

// When the session ends (SIGTERM, SIGHUP) or the user interrupts (SIGINT), the program consents
// and ends as if its main window were closed: `closeMainWindow` runs on the UI thread and the
// event loop ends normally, so the process exits with code 0. A signal of these three that was
// ignored when the program started (nohup) stays ignored.
//
// The event loop may be stuck (a handler that does not return, a deadlock at start-up): another
// of these signals ends the process at once when the loop has left the earlier one unanswered
// for a second, and a watchdog ends it if it is still there `grace` after the first; both with
// exit code 1 and one line on stderr.
void endSessionOnSignals(QObject *context, void (*closeMainWindow)());

// The watchdog's time (5 s unless set; whole seconds, at least one).
void setSessionEndGrace(std::chrono::seconds grace);

// Signals a desktop program must outlive: SIGPIPE (a write to a closed pipe fails with EPIPE
// instead, and the writer reports it) and SIGUSR1/SIGUSR2, which this program does not use and
// which would otherwise end it with whatever the user has typed. Called first thing.
void ignoreStraySignals();

} // namespace platform
