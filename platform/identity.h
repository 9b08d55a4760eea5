// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// Who the program is, as the desktop and its users see it. The program hands this to the
// platform at start-up; the platform itself names no program.
struct Identity {
    const char *executable = "";   // the command name, also the start of its one-line messages
    const char *organization = ""; // the maker
    const char *version = "";      // e.g. "1.0.0.0"
    const char *desktopId = "";    // the desktop entry's id, e.g. "org.example.Program"
    const char *summary = "";      // what it does, in a few lowercase words (--help)
    const char *copyright = "";    // year and holder, e.g. "2026 Example Ltd" (--version)
    const char *license = "";      // the licence's SPDX identifier, e.g. "MIT" (--version)
};

} // namespace platform
