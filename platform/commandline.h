// SPDX-License-Identifier: MIT
#pragma once

#include "platform/identity.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the command line asks of one start of the program. It is read before anything else
// starts, without a display: --help and --version answer at once, a mistake ends the start.
struct LaunchRequest {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    bool minimized = false; // --minimized or X11's -iconic: open the main window iconified
    std::string refusal;    // for Refuse: the one line for stderr, naming the offending word
};

// Reads the arguments after argv[0]. The program's own options are taken out of argc/argv; Qt's
// options (-platform NAME, -display DISPLAY, -qwindowgeometry GEOMETRY, -style=STYLE, ... with
// one dash or two) stay for the application object. Any other word is refused: an unknown
// option, a Qt option without its value, or an argument, since the program takes none.
LaunchRequest readCommandLine(int &argc, char **argv, const Identity &identity);

// The answers to --help and --version, each ending in a newline.
std::string helpText(const Identity &identity);
std::string versionText(const Identity &identity);

} // namespace platform
