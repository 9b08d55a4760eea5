// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QTextLayout;

namespace field {

// Where the characters of a one-line text stand in a font, and their glyphs, at any length.
//
// The text is measured in blocks of a few hundred characters. A block of printable ASCII
// characters that the font has (what a number field holds) is placed glyph by glyph, each
// advancing by its own width, without kerning; any other block is laid out on its own by
// QTextLayout. Positions are kept in 64-bit sums of 1/64 pixels, so they are exact at every
// length; an edit measures again only the blocks around what changed, and the glyphs are made
// only for the blocks that show. Positions are measured from the text's start.
//
// The text itself is not kept: each call takes the text the geometry was last told of.
class TextGeometry {
public:
    TextGeometry();
    ~TextGeometry();
    TextGeometry(const TextGeometry &) = delete;
    TextGeometry &operator=(const TextGeometry &) = delete;

    // Measures anew in `font` on next use.
    void setFont(const QFont &font);
    // After an edit replaced `removed` characters from `start` by the `inserted` characters of
    // `after` there: measures again only around them.
    void textChanged(const QString &after, qsizetype start, qsizetype removed, qsizetype inserted);

    // From the text's start to before `position` (clamped to the text), in whole pixels as
    // drawn (rounded to the nearest).
    std::int64_t x(const QString &text, qsizetype position) const;
    std::int64_t width(const QString &text) const { return x(text, text.size()); }
    // The position whose x is nearest to `x`, the first of equally near ones; never one inside
    // a character's cluster (a surrogate pair, a base and its marks).
    qsizetype positionAt(const QString &text, std::int64_t x) const;
    bool isCursorPosition(const QString &text, qsizetype position) const;
    // The glyphs of the characters that reach into the pixels from..to (from the text's start),
    // placed for drawing at the text's start shifted left by `shift` pixels, on the baseline.
    QList<QGlyphRun> glyphRuns(const QString &text, std::int64_t from, std::int64_t to,
                               std::int64_t shift) const;

private:
    struct Block {
        qsizetype length = 0;
        std::int64_t width = 0; // 1/64 pixels
        bool plain = false;     // placed glyph by glyph
    };
    struct LaidOut; // a block laid out by QTextLayout
    // The glyph and advance (1/64 pixels) of each printable ASCII character in a font, each
    // measured when first met (kUnmeasured until then, -1: not placed glyph by glyph), and its
    // widest character's advance.
    struct PlainGlyphs {
        static constexpr std::int32_t kUnmeasured = -2;
        explicit PlainGlyphs(const QFont &f) : font(f), metrics(f) {}
        void measure(char16_t c);
        QFont font;
        QFontMetricsF metrics;
        QRawFont rawFont;
        std::array<std::int32_t, 0x5f> advance{};
        std::array<quint32, 0x5f> glyph{};
        std::int64_t reach = 64;
    };
    static std::shared_ptr<PlainGlyphs> plainGlyphs(const QFont &font);

    void prepareFont() const;
    void measure(const QString &text) const;
    void ensure(const QString &text) const;
    // Splits text[from, to) into blocks, measured.
    void measureRange(const QString &text, qsizetype from, qsizetype to,
                      std::vector<Block> &out) const;
    void index() const;
    std::size_t blockAt(qsizetype position) const;  // the block holding `position`
    std::size_t blockAtX(std::int64_t fixed) const; // the block reaching over `fixed`
    std::int64_t fixedX(const QString &text, qsizetype position) const;
    const LaidOut &laidOut(const QString &text, std::size_t block) const;
    bool isPlain(char16_t c) const
    {
        if (c < 0x20 || c >= 0x7f)
            return false;
        if (plain_->advance[c - 0x20] == PlainGlyphs::kUnmeasured)
            plain_->measure(c);
        return plain_->advance[c - 0x20] >= 0;
    }

    QFont font_;
    mutable bool fontReady_ = false;
    mutable bool measured_ = false;
    mutable std::shared_ptr<PlainGlyphs> plain_; // of font_, shared by fields in one font
    mutable std::vector<Block> blocks_;
    mutable std::vector<qsizetype> starts_; // each block's first position, then the length
    mutable std::vector<std::int64_t> xs_;  // each block's x, then the whole width
    mutable std::vector<std::unique_ptr<LaidOut>> laidOut_; // a few recently laid-out blocks
};

} // namespace field
