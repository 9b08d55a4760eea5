// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace core {

// What a dimension field's text is worth.
struct FieldReading {
    std::int32_t value = 0;
    bool readable = true; // false: the text is not a number (the value is then 0)

    friend bool operator==(const FieldReading &, const FieldReading &) = default;
};

// Reads a field's text: empty is 0; an optional "-" followed by one or more ASCII digits (leading
// zeros allowed) is that number, saturated to the 32-bit signed range however many digits it has;
// anything else is unreadable and worth 0.
FieldReading readFieldValue(QStringView text);

// The field's own way of writing a number: "-" for negatives, no leading zeros, "0" for zero.
QString fieldNumberText(std::int64_t number);

// Bounds of the dimension fields.
struct FieldBounds {
    std::int32_t min = 0;
    std::int32_t max = 100;
};

// The outcome of a commit when a field loses the focus.
struct CommitResult {
    QString text;
    std::int32_t committed = 0;

    friend bool operator==(const CommitResult &, const CommitResult &) = default;
};

// A lone "-" is emptied; if the text's value equals the committed value the text stays as it
// is (so "007" stays "007"); otherwise the value, brought within the bounds, becomes the
// committed value and the text is written anew from it.
CommitResult commitField(const QString &text, std::int32_t committed, FieldBounds bounds = {});

} // namespace core
