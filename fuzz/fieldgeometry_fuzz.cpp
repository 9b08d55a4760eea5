// SPDX-License-Identifier: MIT
// The field's text geometry, offscreen, for any text (short or of up to a million characters),
// font, field size and sequence of edits, caret moves, points and paints. After each step:
//  - positionAt gives a position within the text for any x, the start far left of the field and
//    the end (or the first position drawn where it is) far right of it;
//  - every character rectangle lies on the text area's rows and is at least a pixel wide;
//  - for a text without right-to-left characters, positions are monotonic: character
//    rectangles never move left as the position grows, positionAt never goes back as x grows,
//    and positionAt at a position's x gives back a position drawn at that x;
//  - the caret is inside the text area, and a scrolled text leaves no empty space at the right;
//  - the positions in printable ASCII after the edits are those of a field given the same text
//    at once.

#include "field/tintspinedit.h"
#include "fuzz/fuzzinput.h"

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <limits>

namespace {

enum Op : std::uint8_t { Caret, Select, Replace, Write, Resize, Font, Paint, OpCount };

const char *const kFamilies[] = {"Liberation Sans", "DejaVu Sans", "Liberation Mono",
                                 "DejaVu Serif", "Nimbus Sans"};

// The text's length and start, other than printable ASCII as \uXXXX.
QString describe(const QString &text)
{
    QString start;
    for (const QChar c : QStringView(text).left(40)) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            start += c;
        else
            start += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return QStringLiteral("%1 characters, starting \"%2\"").arg(text.size()).arg(start);
}

bool leftToRightOnly(const QString &text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirFSI:
            return true;
        default:
            return false;
        }
    });
}

bool isPlain(const QString &text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

// A text: a short one of any characters, or a short pattern repeated to a long one (up to a
// million characters of printable ASCII, twenty thousand of any others).
QString readText(fuzz::Input &input)
{
    const bool repeated = input.flag();
    QString text = input.text(24);
    if (!repeated || text.isEmpty())
        return text;
    const bool plain = isPlain(text);
    const qsizetype length = qsizetype(input.integer<std::uint32_t>() % (plain ? 1000001 : 20001));
    QString out;
    out.reserve(length);
    while (out.size() < length)
        out += text;
    out.truncate(length);
    return out;
}

QFont readFont(fuzz::Input &input)
{
    QFont font(QString::fromLatin1(kFamilies[input.byte() % std::size(kFamilies)]));
    font.setPixelSize(1 + input.byte() % 64);
    font.setBold(input.flag());
    font.setItalic(input.flag());
    font.setUnderline(input.flag());
    return font;
}

qsizetype readPosition(fuzz::Input &input, qsizetype size)
{
    // Mostly within the text, sometimes just outside it.
    return qsizetype(input.integer<std::uint32_t>() % std::uint32_t(size + 3)) - 1;
}

// Positions to check: both ends, around the caret, and a few read from the input.
std::vector<qsizetype> samplePositions(fuzz::Input &input, const TIntSpinEdit &field)
{
    const qsizetype size = field.text().size();
    const qsizetype caret = field.editor().caret();
    std::vector<qsizetype> positions{0, size};
    for (qsizetype k = std::max<qsizetype>(0, caret - 3); k <= std::min(size, caret + 3); ++k)
        positions.push_back(k);
    for (int i = 0; i < 4; ++i)
        positions.push_back(std::clamp<qsizetype>(readPosition(input, size), 0, size));
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

// `fresh`, if given, holds the same text, measured at once.
void checkGeometry(fuzz::Input &input, const TIntSpinEdit &field, const TIntSpinEdit *fresh)
{
    const QString &text = field.text();
    const qsizetype size = text.size();
    const QRect area = field.textAreaRect();
    const QString what = describe(text);
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    const qsizetype first = field.positionAt(kMin);
    const qsizetype last = field.positionAt(kMax);
    FUZZ_CHECK(first == 0, what + QStringLiteral(": far left gives %1").arg(first));
    // Far right: the end, or the first position drawn where it is (before characters drawn with
    // no width).
    FUZZ_CHECK(last <= size && field.characterRect(last).left() == field.characterRect(size).left(),
               what + QStringLiteral(": far right gives %1, at x %2; the end at %3")
                          .arg(last)
                          .arg(field.characterRect(last).left())
                          .arg(field.characterRect(size).left()));

    const bool ltr = leftToRightOnly(text);
    const bool plain = isPlain(text);
    const std::vector<qsizetype> positions = samplePositions(input, field);
    int previousLeft = kMin;
    for (const qsizetype k : positions) {
        const QRect rect = field.characterRect(k);
        FUZZ_CHECK(rect.top() == area.top() && rect.height() == area.height(), what);
        FUZZ_CHECK(rect.width() >= 1, what);
        // From the text's start (the two may be scrolled differently).
        const int fromStart = rect.left() - field.characterRect(0).left();
        // Printable ASCII is placed glyph by glyph, so exactly; other text is laid out in blocks
        // each on its own, and where an edit left a block's end may change how the characters
        // across it are shaped.
        const bool compared = fresh && plain;
        const int freshFromStart =
            compared ? fresh->characterRect(k).left() - fresh->characterRect(0).left() : fromStart;
        FUZZ_CHECK(fromStart == freshFromStart &&
                       (!compared || rect.width() == fresh->characterRect(k).width()),
                   what + QStringLiteral(": position %1 at %2 after the edits, %3 at once")
                              .arg(k)
                              .arg(fromStart)
                              .arg(freshFromStart));
        if (!ltr)
            continue;
        FUZZ_CHECK(rect.left() >= previousLeft, what + QStringLiteral(": position %1").arg(k));
        previousLeft = rect.left();
        // Every position in printable ASCII is one a click can give (no clusters).
        const qsizetype back = field.positionAt(rect.left());
        FUZZ_CHECK(
            back >= 0 && back <= size &&
                (!plain || field.characterRect(back).left() == rect.left()),
            what +
                QStringLiteral(": position %1 at x %2 gives %3").arg(k).arg(rect.left()).arg(back));
    }

    // Points: a few read from the input, sorted, and the text area's edges.
    std::vector<int> xs{area.left(), area.right()};
    for (int i = 0; i < 6; ++i)
        xs.push_back(input.flag() ? input.integer<std::int32_t>()
                                  : area.left() - 20 + input.byte() % (area.width() + 40));
    std::sort(xs.begin(), xs.end());
    qsizetype previous = 0;
    for (const int x : xs) {
        const qsizetype at = field.positionAt(x);
        FUZZ_CHECK(at >= 0 && at <= size, what + QStringLiteral(": x %1 gives %2").arg(x).arg(at));
        FUZZ_CHECK(!ltr || at >= previous, what + QStringLiteral(": x %1 gives %2").arg(x).arg(at));
        previous = at;
    }

    // The caret shows, and a scrolled text reaches the right edge.
    if (ltr && area.width() >= 4) {
        const QRect caret = field.characterRect(field.editor().caret());
        FUZZ_CHECK(caret.left() >= area.left() && caret.left() <= area.right(),
                   what + QStringLiteral(": caret at x %1").arg(caret.left()));
        if (field.characterRect(0).left() < area.left() + 1)
            FUZZ_CHECK(field.characterRect(size).left() >= area.right() - 2, what);
    }
}

// The application, offscreen unless told otherwise, made on first use.
void startApplication()
{
    static int argc = 1;
    static char name[] = "fieldgeometry_fuzz";
    static char *argv[] = {name, nullptr};
    static const bool platformChosen = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }();
    Q_UNUSED(platformChosen);
    static QApplication application(argc, argv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input input(data, size);
    startApplication();
    // Made afresh for every input, so that none sees what an earlier one left (the undo history
    // of the edits, above all) and a failing input fails on its own.
    TIntSpinEdit field; // edited step by step
    TIntSpinEdit fresh; // given each resulting text at once
    const QFont font = readFont(input);
    const QSize fieldSize(input.byte() * 2, input.byte() % 80);
    for (TIntSpinEdit *f : {&field, &fresh}) {
        f->setFont(font);
        f->resize(fieldSize);
        f->setText(QString());
    }
    field.setText(readText(input));

    for (int step = 0; step < 16 && !input.empty(); ++step) {
        const qsizetype length = field.text().size();
        switch (input.byte() % OpCount) {
        case Caret:
            field.select(readPosition(input, length), readPosition(input, length));
            field.select(field.editor().anchor(), field.editor().anchor());
            break;
        case Select:
            field.select(readPosition(input, length), readPosition(input, length));
            break;
        case Replace: {
            const qsizetype from = readPosition(input, length);
            const qsizetype to = readPosition(input, length);
            field.replaceRange(std::min(from, to), std::max(from, to), input.text(8));
            break;
        }
        case Write:
            field.setText(readText(input));
            break;
        case Resize:
            field.resize(input.byte() * 2, input.byte() % 80);
            fresh.resize(field.size());
            break;
        case Font: {
            const QFont other = readFont(input);
            field.setFont(other);
            fresh.setFont(other);
            break;
        }
        case Paint: {
            QImage image(field.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
            field.render(&image);
            break;
        }
        default:
            break;
        }
        checkGeometry(input, field, nullptr);
    }
    // The same text given at once to a field measured afresh.
    fresh.setText(QString());
    fresh.setText(field.text());
    checkGeometry(input, field, &fresh);
    return 0;
}
