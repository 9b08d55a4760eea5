// SPDX-License-Identifier: MIT
#include "field/textgeometry.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace field {

namespace {

// A block's width is stored, so a position's x costs at most one block of work past the stored
// sums.
constexpr qsizetype kBlock = 256;   // characters measured together
// Only this many QTextLayouts are kept; the oldest, at the front, goes first.
constexpr std::size_t kLaidOut = 4; // blocks kept laid out

// 1/64 pixels to whole pixels, the nearest (halves up), as qRound rounds a pixel position.
std::int64_t toPixels(std::int64_t fixed)
{
    // Adding a half pixel (32) and then dividing with rounding down gives the nearest pixel, with
    // halves going up. For example, 96 (1.5 px) gives 2 and 95 gives 1; -96 gives shifted -64, so
    // -((64+63)/64) = -1, and -97 gives -2.
    const std::int64_t shifted = fixed + 32;
    return shifted >= 0 ? shifted / 64 : -((-shifted + 63) / 64);
}

std::int64_t toFixed(qreal pixels)
{
    return qRound64(pixels * 64);
}

// Whether a block may end before `position`: not inside a character's cluster (a surrogate pair,
// a base and its marks).
bool isClusterBoundary(const QString &text, qsizetype position)
{
    // The finder sees at most 16 characters on each side, so a call costs the same whatever the
    // text's length.
    const qsizetype from = std::max<qsizetype>(0, position - 16);
    const qsizetype to = std::min(text.size(), position + 16);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + from,
                               int(to - from));
    finder.setPosition(int(position - from));
    return finder.isAtBoundary();
}

void layOut(QTextLayout &layout, const QString &text, const QFont &font)
{
    // No wrapping and a fixed left-to-right direction keep each block on one line, laid out the
    // same way wherever it stands. Block widths can then be added left to right.
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setFont(font);
    layout.setText(text);
    layout.beginLayout();
    // Exactly one line is made, the one every caller reads as lineAt(0).
    layout.createLine();
    layout.endLayout();
}

} // namespace

struct TextGeometry::LaidOut {
    qsizetype start = 0;
    qsizetype length = 0;
    QTextLayout layout;
};

TextGeometry::TextGeometry() = default;
TextGeometry::~TextGeometry() = default;

void TextGeometry::setFont(const QFont &font)
{
    // A new font drops everything measured. The glyph table is fetched again on next use, the
    // blocks are measured whole and the cached layouts are gone.
    font_ = font;
    fontReady_ = false;
    measured_ = false;
    laidOut_.clear();
}

std::shared_ptr<TextGeometry::PlainGlyphs> TextGeometry::plainGlyphs(const QFont &font)
{
    // The fields of a form share one font: the last one's glyphs are kept, until the application
    // ends (its fonts end with it; the holder itself is never destroyed, so that the end of the
    // application may come before or after the end of the program's statics).
    static auto *const last = new std::shared_ptr<PlainGlyphs>();
    if (*last && (*last)->font == font)
        return *last;
    auto glyphs = std::make_shared<PlainGlyphs>(font);
    // The widest glyph in 1/64 pixels, at least one pixel: for example, maxWidth 9.3 gives 10 * 64
    // = 640. glyphRuns widens its range by this on each side.
    glyphs->reach = 64 * std::max<std::int64_t>(1, qCeil(glyphs->metrics.maxWidth()));
    glyphs->rawFont = QRawFont::fromFont(font);
    // Without a valid raw font, or with a capitalization that changes the glyphs, every entry
    // starts as -1, the mark measure() gives a character missing from the font.
    const bool placeable = glyphs->rawFont.isValid() && font.capitalization() == QFont::MixedCase;
    glyphs->advance.fill(placeable ? PlainGlyphs::kUnmeasured : -1);
    // The routine is added only when the holder is empty. It empties the holder as the application
    // ends, so a later application adds it again.
    if (!*last) // first kept for this application
        qAddPostRoutine([] { last->reset(); });
    *last = glyphs;
    return glyphs;
}

// Measuring a character costs about as much as laying out a short text, so only the characters
// that texts in this font hold are measured.
void TextGeometry::PlainGlyphs::measure(char16_t c)
{
    const QString character(QChar{c});
    const QList<quint32> indexes = rawFont.glyphIndexesForString(character);
    // The tables start at the space character: the index is c - 0x20.
    const std::size_t i = c - 0x20;
    // Glyph index 0 is the font's missing-glyph.
    if (indexes.isEmpty() || indexes.front() == 0) {
        advance[i] = -1; // not in the font: laid out with its fallback
        return;
    }
    glyph[i] = indexes.front();
    advance[i] = std::int32_t(toFixed(metrics.horizontalAdvance(character)));
}

void TextGeometry::prepareFont() const
{
    if (fontReady_)
        return;
    // plain_ holds its own share, so these glyphs stay alive even after another font takes the
    // holder's place.
    plain_ = plainGlyphs(font_);
    fontReady_ = true;
}

void TextGeometry::measureRange(const QString &text, qsizetype from, qsizetype to,
                                std::vector<Block> &out) const
{
    qsizetype at = from;
    while (at < to) {
        // When the character at the block's end is not plain and is not a cluster boundary, the
        // end backs off so no cluster is split. The end never goes below one character past the
        // start. For example, with at = 0, a combining mark at 256 ends the block at 255 or
        // before.
        qsizetype end = std::min(to, at + kBlock);
        while (end < to && end > at + 1 && !isPlain(text.at(end).unicode()) &&
               !isClusterBoundary(text, end))
            --end;
        Block block;
        block.length = end - at;
        block.plain = true;
        // A plain block's width is the sum of its characters' advances. At the first non-plain
        // character, the whole block is laid out instead, and its natural width replaces the
        // partial sum.
        for (qsizetype i = at; i < end && block.plain; ++i) {
            const char16_t c = text.at(i).unicode();
            block.plain = isPlain(c);
            if (block.plain)
                block.width += plain_->advance[c - 0x20];
        }
        if (!block.plain) {
            QTextLayout layout;
            layOut(layout, text.mid(at, block.length), font_);
            block.width = toFixed(layout.lineAt(0).naturalTextWidth());
        }
        out.push_back(block);
        at = end;
    }
}

void TextGeometry::index() const
{
    // Prefix sums with one extra entry for the total. For example, blocks of lengths 256 and 100
    // with widths 1000 and 400 give starts 0, 256, 356 and xs 0, 1000, 1400.
    starts_.resize(blocks_.size() + 1);
    xs_.resize(blocks_.size() + 1);
    qsizetype start = 0;
    std::int64_t x = 0;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        starts_[i] = start;
        xs_[i] = x;
        start += blocks_[i].length;
        x += blocks_[i].width;
    }
    starts_.back() = start;
    xs_.back() = x;
}

void TextGeometry::measure(const QString &text) const
{
    blocks_.clear();
    measureRange(text, 0, text.size(), blocks_);
    index();
    laidOut_.clear();
    measured_ = true;
}

void TextGeometry::ensure(const QString &text) const
{
    prepareFont();
    // Only the total length is compared, so a text of the same length is taken as the one
    // measured. An edit must reach textChanged before the next use.
    if (!measured_ || starts_.back() != text.size())
        measure(text);
}

void TextGeometry::textChanged(const QString &after, qsizetype start, qsizetype removed,
                               qsizetype inserted)
{
    laidOut_.clear();
    // The length before the edit: for example, 10 characters after, with 3 inserted and 1 removed,
    // gives 8.
    const qsizetype beforeSize = after.size() - inserted + removed;
    // If the stored blocks do not describe the text before the edit, patching them is not
    // possible.
    if (!measured_ || starts_.back() != beforeSize || blocks_.empty()) {
        measured_ = false; // measured whole on next use
        return;
    }
    if (removed == 0 && inserted == 0)
        return;
    // From the block holding the character before the change to the one holding the character
    // after it: a block's cluster boundaries may move with its neighbour's text.
    const std::size_t first = blockAt(std::max<qsizetype>(0, start - 1));
    const std::size_t last = blockAt(start + removed);
    const qsizetype from = starts_[first];
    const qsizetype to = starts_[last + 1] + (inserted - removed);
    std::vector<Block> fresh;
    measureRange(after, from, to, fresh);
    blocks_.erase(blocks_.begin() + std::ptrdiff_t(first),
                  blocks_.begin() + std::ptrdiff_t(last) + 1);
    blocks_.insert(blocks_.begin() + std::ptrdiff_t(first), fresh.begin(), fresh.end());
    index();
}

std::size_t TextGeometry::blockAt(qsizetype position) const
{
    const auto end = starts_.end() - 1;
    // The final total entry is left out of the search, so the text's end falls in the last block.
    // A block's start belongs to that block: with starts 0, 256, 512, 600, position 256 gives 1
    // and 600 gives 2.
    const auto found = std::upper_bound(starts_.begin(), end, position);
    return std::size_t(std::max<std::ptrdiff_t>(0, found - starts_.begin() - 1));
}

std::size_t TextGeometry::blockAtX(std::int64_t fixed) const
{
    const auto end = xs_.end() - 1;
    const auto found = std::upper_bound(xs_.begin(), end, fixed);
    return std::size_t(std::max<std::ptrdiff_t>(0, found - xs_.begin() - 1));
}

const TextGeometry::LaidOut &TextGeometry::laidOut(const QString &text, std::size_t block) const
{
    // Entries are held by pointer, so adding one does not move a layout a caller still holds;
    // evicting the oldest destroys it.
    const qsizetype start = starts_[block];
    const qsizetype length = blocks_[block].length;
    for (const auto &entry : laidOut_) {
        if (entry->start == start && entry->length == length)
            return *entry;
    }
    if (laidOut_.size() >= kLaidOut)
        laidOut_.erase(laidOut_.begin());
    auto entry = std::make_unique<LaidOut>();
    entry->start = start;
    entry->length = length;
    layOut(entry->layout, text.mid(start, length), font_);
    laidOut_.push_back(std::move(entry));
    return *laidOut_.back();
}

std::int64_t TextGeometry::fixedX(const QString &text, qsizetype position) const
{
    ensure(text);
    if (blocks_.empty())
        return 0;
    position = std::clamp<qsizetype>(position, 0, text.size());
    const std::size_t b = blockAt(position);
    const qsizetype start = starts_[b];
    // Block edges are read from xs_ without laying anything out.
    if (position == start)
        return xs_[b];
    if (position == starts_[b + 1])
        return xs_[b + 1];
    if (!blocks_[b].plain)
        return xs_[b] + toFixed(laidOut(text, b).layout.lineAt(0).cursorToX(int(position - start)));
    std::int64_t x = xs_[b];
    for (qsizetype i = start; i < position; ++i)
        x += plain_->advance[text.at(i).unicode() - 0x20];
    return x;
}

std::int64_t TextGeometry::x(const QString &text, qsizetype position) const
{
    return toPixels(fixedX(text, position));
}

qsizetype TextGeometry::positionAt(const QString &text, std::int64_t target) const
{
    ensure(text);
    if (blocks_.empty())
        return 0;
    // Far outside the text, the nearest position is an end.
    const std::int64_t x = std::clamp<std::int64_t>(target, -1, toPixels(xs_.back()) + 1);
    const std::size_t b = blockAtX(x * 64);
    const qsizetype start = starts_[b];
    const qsizetype end = starts_[b + 1];
    const bool plain = blocks_[b].plain;
    qsizetype best = start;
    // The block's start and each later position up to its end are tried, by distance in whole
    // pixels. In a non-plain block, only cursor positions count.
    std::int64_t bestDistance = std::abs(toPixels(xs_[b]) - x);
    std::int64_t fixed = xs_[b];
    for (qsizetype k = start + 1; k <= end; ++k) {
        if (plain)
            fixed += plain_->advance[text.at(k - 1).unicode() - 0x20];
        else if (isCursorPosition(text, k))
            fixed = fixedX(text, k);
        else
            continue;
        const std::int64_t distance = std::abs(toPixels(fixed) - x);
        if (distance < bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    // The first of equally near ones (characters drawn with no width before it).
    const std::int64_t at = this->x(text, best);
    // This walks back past positions drawn at the same pixel, across blocks too. For example, if 3
    // and 4 are both at pixel 20 and best is 4, best becomes 3; the walk stops at the first
    // position elsewhere.
    for (qsizetype k = best - 1; k >= 0; --k) {
        if (!isCursorPosition(text, k))
            continue;
        if (this->x(text, k) != at)
            break;
        best = k;
    }
    return best;
}

bool TextGeometry::isCursorPosition(const QString &text, qsizetype position) const
{
    ensure(text);
    // The text's two ends are cursor positions and nothing outside them is.
    if (position <= 0 || position >= text.size())
        return position == 0 || position == text.size();
    const std::size_t b = blockAt(position);
    // Every position in a plain block, and every block start, counts without a layout.
    if (blocks_[b].plain || position == starts_[b])
        return true;
    return laidOut(text, b).layout.isValidCursorPosition(int(position - starts_[b]));
}

QList<QGlyphRun> TextGeometry::glyphRuns(const QString &text, std::int64_t from, std::int64_t to,
                                         std::int64_t shift) const
{
    ensure(text);
    QList<QGlyphRun> runs;
    if (blocks_.empty() || to < from)
        return runs;
    // One character more on each side, for glyphs reaching beyond their cell.
    const std::int64_t left = from * 64 - plain_->reach;
    const std::int64_t right = to * 64 + plain_->reach;
    const std::int64_t origin = shift * 64;
    // Blocks from the one holding the left edge, up to the first that starts past the right edge.
    for (std::size_t b = blockAtX(left); b < blocks_.size() && xs_[b] <= right; ++b) {
        const qsizetype start = starts_[b];
        if (!blocks_[b].plain) {
            const LaidOut &block = laidOut(text, b);
            const QTextLine line = block.layout.lineAt(0);
            // Moved by the block's x less the shift and up by the ascent, so these runs put their
            // baseline at y 0 as the plain runs below do.
            const QPointF offset(qreal(xs_[b] - origin) / 64, -line.ascent());
            for (QGlyphRun run : line.glyphRuns()) {
                QList<QPointF> positions = run.positions();
                for (QPointF &p : positions)
                    p += offset;
                run.setPositions(positions);
                runs.append(run);
            }
            continue;
        }
        QList<quint32> glyphs;
        QList<QPointF> positions;
        std::int64_t x = xs_[b];
        for (qsizetype i = start; i < start + blocks_[b].length && x <= right; ++i) {
            const int c = text.at(i).unicode() - 0x20;
            const std::int64_t next = x + plain_->advance[c];
            // A glyph is kept once its right edge reaches the left limit. The loop ends once a
            // glyph starts past the right limit.
            if (next >= left) {
                glyphs.append(plain_->glyph[c]);
                positions.append(QPointF(qreal(x - origin) / 64, 0));
            }
            x = next;
        }
        if (glyphs.isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(plain_->rawFont);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        // A run built from a raw font takes the font's decorations only as set here.
        run.setOverline(font_.overline());
        run.setUnderline(font_.underline());
        run.setStrikeOut(font_.strikeOut());
        runs.append(run);
    }
    return runs;
}

} // namespace field
