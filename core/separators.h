// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace core {

// The two regional separators used when a board-foot value is written.
struct Separators {
    QString decimal = QStringLiteral(".");
    QString group = QStringLiteral(","); // may be empty: no separator between groups

    friend bool operator==(const Separators &, const Separators &) = default;
};

// Turns the user's decimal and digit-grouping symbols into the separators the number text uses.
// A symbol of exactly one character is used as it is; an empty grouping symbol means no
// separator; anything else (two or more characters, an empty decimal symbol, or a symbol that
// could not be read at all) falls back to "." and ",".
Separators separatorsFrom(const std::optional<QString> &decimalSymbol,
                          const std::optional<QString> &groupSymbol);

} // namespace core
