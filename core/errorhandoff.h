// SPDX-License-Identifier: MIT
#pragma once

namespace core {

// The program's handling of an error that no event handler caught. It is called from within a
// catch block and reads the error being handled (std::current_exception()).
using UncaughtErrorHandler = void (*)();

// Registers the one handler (the application object does, for its lifetime); nullptr removes it.
// Returns the handler registered before.
UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler);

// From a catch block in code that Qt called (an event handler, a slot, a timer callback, an
// accessibility call): hands the error being handled to the registered handler, so that it never
// unwinds through Qt. Without a handler the error goes on, rethrown.
void handOverException();

} // namespace core
