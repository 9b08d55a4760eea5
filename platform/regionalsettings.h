// SPDX-License-Identifier: MIT
#pragma once

#include "core/separators.h"

#include <QLocale>

namespace platform {

// The locale whose number formats the user chose: the one named by LC_ALL, LC_NUMERIC or LANG,
// in that order, looked up in Qt's locale data. Read from the environment on every call.
QLocale userNumericLocale();

// The separators of that locale, by the separators rule.
core::Separators readRegionalSeparators();

// The separators in force: read at start-up and again whenever the application is told that
// the regional settings changed.
const core::Separators &formatSettings();
void reloadFormatSettings();

} // namespace platform
