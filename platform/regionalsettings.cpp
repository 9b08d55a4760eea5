// SPDX-License-Identifier: MIT
#include "platform/regionalsettings.h"

#include <QtGlobal>

namespace platform {

namespace {

// One set for the process, made on first use; until reloadFormatSettings() runs it holds a
// default-constructed core::Separators.
core::Separators &current()
{
    // Filled in by reloadFormatSettings() when the application starts.
    static core::Separators separators;
    return separators;
}

} // namespace

QLocale userNumericLocale()
{
    // The first variable with a non-empty value wins, in POSIX order: LC_ALL=de_DE overrides
    // LC_NUMERIC=C.
    for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return QLocale(name);
    }
    return QLocale::system();
}

core::Separators readRegionalSeparators()
{
    const QLocale locale = userNumericLocale();
    return core::separatorsFrom(locale.decimalPoint(), locale.groupSeparator());
}

const core::Separators &formatSettings()
{
    return current();
}

void reloadFormatSettings()
{
    // Replaced in place, so references already taken from formatSettings() see the new separators.
    current() = readRegionalSeparators();
}

} // namespace platform
