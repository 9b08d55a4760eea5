// SPDX-License-Identifier: MIT
#include "core/separators.h"
#include "printers.h"
#include "rownames.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// One row: the decimal and group separators as read, with nullopt meaning they could not be read,
// and the pair separatorsFrom must give.
struct Case {
    const char *name;
    std::optional<QString> decimal, group;
    QString expectedDecimal, expectedGroup;
};

class SeparatorsRule : public testing::TestWithParam<Case> {};

TEST_P(SeparatorsRule, PicksTheSeparators)
{
    const Case &c = GetParam();
    // The table expects each separator to be kept only when it is exactly one character, a
    // surrogate pair counting as one and a lone surrogate not; otherwise decimal falls back to dot
    // and group to comma, except that an empty group is kept and means no grouping.
    const core::Separators s = core::separatorsFrom(c.decimal, c.group);
    EXPECT_EQ(s.decimal, c.expectedDecimal);
    EXPECT_EQ(s.group, c.expectedGroup);
}

// Dot and comma are also the fallback pair that the unreadable and ill-formed rows expect.
const QString dot = QStringLiteral(".");
const QString comma = QStringLiteral(",");

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, SeparatorsRule, testing::Values(
    Case{"OneCharacterEach",              comma,                        dot,                      comma,                        dot},
    Case{"NonAsciiOneCharacter",          QStringLiteral("\u066b"),     QStringLiteral("\u202f"), QStringLiteral("\u066b"),     QStringLiteral("\u202f")},
    Case{"AstralCharacterIsOneCharacter", QStringLiteral("\U0001D7CE"), dot,                      QStringLiteral("\U0001D7CE"), dot},
    Case{"EmptyGroupMeansNoSeparator",    dot,                          QString(),                dot,                          QString()},
    Case{"EmptyDecimalFallsBackToDot",    QString(),                    comma,                    dot,                          comma},
    Case{"TwoCharacterGroupFallsBack",    comma,                        QStringLiteral("''"),     comma,                        comma},
    Case{"TwoCharacterDecimalFallsBack",  QStringLiteral(",,"),         QStringLiteral(" "),      dot,                          QStringLiteral(" ")},
    Case{"UnreadableFallsBack",           std::nullopt,                 std::nullopt,             dot,                          comma},
    Case{"LoneSurrogateIsNotACharacter",  QString(QChar(0xD800)),       QString(QChar(0xDC00)),   dot,                          comma}
), rownames::ByName());
// clang-format on

} // namespace
