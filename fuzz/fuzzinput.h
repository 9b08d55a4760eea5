// SPDX-License-Identifier: MIT
#pragma once

// Reading a fuzzer's input bytes as the values a target needs. Past the end every read gives
// zeros, so any input, however short, is a complete case.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

class Input {
public:
    Input(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }

    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }

    // Little-endian, as many bytes as T has.
    template <typename T> T integer()
    {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits |= std::uint64_t(byte()) << (8 * i);
        T value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    bool flag() { return (byte() & 1) != 0; }

    // One UTF-16 code unit: a byte below 0x80 is that ASCII character (so digits, "-" and the
    // other keys are cheap to reach); otherwise the next two bytes are any code unit, unpaired
    // surrogates and non-ASCII digits included.
    QChar character()
    {
        const std::uint8_t b = byte();
        if (b < 0x80)
            return QChar(char16_t(b));
        return QChar(integer<char16_t>());
    }

    // A text of up to maxLength characters read by character().
    QString text(int maxLength)
    {
        const int length = byte() % (maxLength + 1);
        QString out;
        for (int i = 0; i < length; ++i)
            out += character();
        return out;
    }

    // The rest of the input as a text: UTF-8 if the first byte is even, else raw UTF-16 code
    // units.
    QString rest()
    {
        if (empty())
            return {};
        const bool utf16 = (byte() & 1) != 0;
        const auto *bytes = reinterpret_cast<const char *>(data_ + at_);
        const std::size_t left = size_ - at_;
        at_ = size_;
        if (!utf16)
            return QString::fromUtf8(bytes, qsizetype(left));
        QString out(qsizetype(left / 2), Qt::Uninitialized);
        std::memcpy(out.data(), bytes, (left / 2) * 2);
        return out;
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Stops the run with a message when a property does not hold: libFuzzer keeps the input.
[[noreturn]] inline void fail(const char *file, int line, const char *what, const QString &detail)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n  %s\n", file, line, what,
                 detail.toUtf8().constData());
    std::abort();
}

} // namespace fuzz

#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::fuzz::fail(__FILE__, __LINE__, #condition, (detail));                                \
    } while (false)
