// SPDX-License-Identifier: MIT
#include "core/errorhandoff.h"

#include <atomic>

namespace core {

namespace {

// Atomic, so registering a handler on one thread and handing over on another never race.
std::atomic<UncaughtErrorHandler> registeredHandler{nullptr};

} // namespace

UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler)
{
    return registeredHandler.exchange(handler);
}

void handOverException()
{
    const UncaughtErrorHandler handler = registeredHandler.load();
    // Rethrows the error being handled, so this must run inside a catch block.
    if (!handler)
        throw;
    handler();
}

} // namespace core
