// SPDX-License-Identifier: MIT
#pragma once

// Names for the rows of GoogleTest tables, so that a failure reads
// "Stepping.WritesTheSteppedValue/UpTenToMaximum" rather than ".../13". GoogleTest accepts
// letters, digits and underscores, and refuses a table whose names repeat.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace rownames {

// For tables whose rows carry their own `name`.
struct ByName {
    template <class Row> std::string operator()(const testing::TestParamInfo<Row> &info) const
    {
        return std::string(info.param.name);
    }
};

// A number as it may stand in a name: "5", "Minus5".
inline std::string number(std::int64_t value)
{
    return value < 0 ? "Minus" + std::to_string(-value) : std::to_string(value);
}

// Words written as one name: "top-left corner" becomes "TopLeftCorner".
inline std::string words(std::string_view text)
{
    std::string name;
    bool wordStart = true;
    for (const char c : text) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit) {
            wordStart = true;
            continue;
        }
        name += wordStart && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        wordStart = false;
    }
    return name;
}

} // namespace rownames
