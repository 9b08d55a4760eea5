// SPDX-License-Identifier: MIT
#include "core/separators.h"

namespace core {

namespace {

// One code point: a single non-surrogate unit or a high-then-low surrogate pair. A letter with a
// combining mark is two code points and is refused.
bool isOneCharacter(const QString &s)
{
    if (s.size() == 1)
        return !s.at(0).isSurrogate();
    return s.size() == 2 && s.at(0).isHighSurrogate() && s.at(1).isLowSurrogate();
}

} // namespace

Separators separatorsFrom(const std::optional<QString> &decimalSymbol,
                          const std::optional<QString> &groupSymbol)
{
    Separators result;
    if (decimalSymbol && isOneCharacter(*decimalSymbol))
        result.decimal = *decimalSymbol;
    // Unlike an empty decimal symbol, an empty grouping symbol is kept.
    if (groupSymbol && (groupSymbol->isEmpty() || isOneCharacter(*groupSymbol)))
        result.group = *groupSymbol;
    return result;
}

} // namespace core
