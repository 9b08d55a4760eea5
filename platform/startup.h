// SPDX-License-Identifier: MIT
#pragma once

#include "platform/identity.h"

#include <functional>

namespace platform {

// Runs the program's start-up sequence `body` inside a fresh application object that carries
// `identity`. The command line is read first (platform/commandline.h): --help and --version
// answer on stdout and give 0, a wrong option gives one line on stderr and 2, in both cases
// before anything else starts. A failure during start-up is reported on stderr (and in a box
// when a display is there) and gives exit code 1; a normal end gives 0. Without a usable display
// the program says so in one line.
int runProgram(int &argc, char **argv, const Identity &identity, const std::function<void()> &body);

} // namespace platform
