// SPDX-License-Identifier: MIT
#pragma once

class QObject;

namespace platform {

// When the session ends (SIGTERM, SIGHUP) or the user interrupts (SIGINT), the program consents
// and ends as if its main window were closed: `closeMainWindow` runs on the UI thread and the
// event loop ends normally, so the process exits with code 0.
void endSessionOnSignals(QObject *context, void (*closeMainWindow)());

} // namespace platform
