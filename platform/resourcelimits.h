// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform {

// Makes sure the process may open the file descriptors (ulimit -n) and map the address space
// (ulimit -v) it needs to start and run: raises a soft limit where the hard limit allows.
// Returns why the program cannot start when a limit stays too low ("only 8 file descriptors
// allowed (ulimit -n), 31 needed"), or an empty text. Short of either, Qt and GLib abort or hang
// at start-up instead of failing.
QString resourceShortage();

} // namespace platform
