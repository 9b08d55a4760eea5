// SPDX-License-Identifier: MIT
// What assistive technology may call on a field and on the text box, with any arguments: every
// text, editable-text and value call of their accessible interfaces, at any offset, point,
// length, boundary and value (NaN, infinities, +-1e300 included), on any text. After each call:
//  - it answered within kCallLimit (a call that loops or walks a huge range fails here);
//  - what it read lies within the text: a unit is the text of its own range, inside the text,
//    for an offset from -1 to the text's length, and empty with -1..-1 outside; a character
//    rectangle exists only for an offset inside the text or at its end; a point gives -1 or an
//    offset inside the text; caret and selection stay inside the text;
//  - a value set on a field leaves a number within its bounds, the nearest to the value (a NaN
//    changes nothing).

#include "field/tintspinedit.h"
#include "fuzz/fuzzinput.h"
#include "platform/tcontrols.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Far above what any call takes (microseconds), far below a hang.
constexpr qint64 kCallLimit = 250; // milliseconds

// The byte values of the calls; new ones go at the end, so saved inputs keep their meaning.
enum Call : std::uint8_t {
    TextRange,
    TextAt,
    TextBefore,
    TextAfter,
    CharacterRect,
    OffsetAtPoint,
    SetSelection,
    AddSelection,
    RemoveSelection,
    SetCursor,
    ScrollTo,
    Attributes,
    Insert,
    Delete,
    Replace,
    SetValue,
    CallCount
};

struct Controls {
    QWidget window;
    TIntSpinEdit *field;
    TEdit *box;

    Controls() : field(new TIntSpinEdit(&window)), box(new TEdit(&window))
    {
        field->setGeometry(10, 10, 100, 21);
        box->setGeometry(10, 40, 100, 21);
        window.resize(200, 80);
        window.show();
    }
};

Controls &controls()
{
    static int argc = 1;
    static char name[] = "accessibility_fuzz";
    static char *argv[] = {name, nullptr};
    static QApplication *application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    Q_UNUSED(application);
    static Controls built;
    return built;
}

// An offset or coordinate: mostly the edges that matter, else any 32-bit number.
int position(fuzz::Input &in, int length)
{
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    const int picks[] = {lowest,     lowest + 1, -2,         -1,          0,      1,
                         length - 1, length,     length + 1, highest - 1, highest};
    const std::uint8_t b = in.byte();
    if (b < 2 * std::size(picks))
        return picks[b % std::size(picks)];
    if (b < 200)
        return b - 2 * int(std::size(picks)) - 8;
    return in.integer<std::int32_t>();
}

double number(fuzz::Input &in)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const double picks[] = {std::nan(""), infinity,      -infinity, 1e300, -1e300,
                            2147483648.0, -2147483649.0, 42.7,      -0.5,  100.5};
    const std::uint8_t b = in.byte();
    if (b < std::size(picks))
        return picks[b];
    if (b < 200)
        return double(int(b) - 60);
    return in.integer<double>();
}

QAccessible::TextBoundaryType boundary(fuzz::Input &in)
{
    return QAccessible::TextBoundaryType(in.byte() % (QAccessible::NoBoundary + 1));
}

QString describe(const QString &text, int call, int a, int b)
{
    return QStringLiteral("text \"%1\" (%2 characters), call %3 (%4, %5)")
        .arg(text.left(40))
        .arg(text.size())
        .arg(call)
        .arg(a)
        .arg(b);
}

void checkUnit(const QString &text, int offset, const QString &unit, int start, int end,
               const QString &what)
{
    if (offset >= -1 && offset <= text.size()) {
        FUZZ_CHECK(0 <= start && start <= end && end <= text.size(), what);
        FUZZ_CHECK(unit == text.mid(start, end - start), what);
    } else {
        FUZZ_CHECK(unit.isEmpty() && start == -1 && end == -1, what);
    }
}

void checkState(QAccessibleTextInterface *text, const QString &what)
{
    const int count = text->characterCount();
    FUZZ_CHECK(count == text->text(0, count).size(), what);
    const int caret = text->cursorPosition();
    FUZZ_CHECK(0 <= caret && caret <= count, what);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    FUZZ_CHECK(0 <= start && start <= end && end <= count, what);
    FUZZ_CHECK(text->selectionCount() == (start < end ? 1 : 0), what);
}

void callOnce(fuzz::Input &in, QWidget *control, TIntSpinEdit *field)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    QAccessibleTextInterface *text = accessible->textInterface();
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    const QString before = text->text(0, text->characterCount());
    const int length = int(before.size());
    const int call = in.byte() % CallCount;
    const int a = position(in, length);
    const int b = position(in, length);
    const QString what = describe(before, call, a, b);
    int start = -7;
    int end = -7;
    QElapsedTimer clock;
    clock.start();
    switch (call) {
    case TextRange: {
        const QString part = text->text(a, b);
        FUZZ_CHECK(part.size() <= length && before.contains(part), what);
        break;
    }
    case TextAt:
    case TextBefore:
    case TextAfter: {
        const QAccessible::TextBoundaryType type = boundary(in);
        const QString unit = call == TextAt       ? text->textAtOffset(a, type, &start, &end)
                             : call == TextBefore ? text->textBeforeOffset(a, type, &start, &end)
                                                  : text->textAfterOffset(a, type, &start, &end);
        checkUnit(before, a, unit, start, end, what);
        break;
    }
    case CharacterRect:
        FUZZ_CHECK(text->characterRect(a).isValid() == (a >= 0 && a <= length), what);
        break;
    case OffsetAtPoint: {
        const int offset = text->offsetAtPoint(QPoint(a, b));
        FUZZ_CHECK(offset == -1 || (offset >= 0 && offset <= length), what);
        break;
    }
    case SetSelection:
        text->setSelection(0, a, b);
        break;
    case AddSelection:
        text->addSelection(a, b);
        break;
    case RemoveSelection:
        text->removeSelection(a);
        break;
    case SetCursor:
        text->setCursorPosition(a);
        break;
    case ScrollTo:
        text->scrollToSubstring(a, b);
        break;
    case Attributes:
        text->attributes(a, &start, &end);
        FUZZ_CHECK(0 <= start && start <= end && end <= length, what);
        break;
    case Insert: {
        const QString inserted = in.text(12);
        editable->insertText(a, inserted);
        FUZZ_CHECK(text->characterCount() <= length + inserted.size(), what);
        break;
    }
    case Delete:
        editable->deleteText(a, b);
        FUZZ_CHECK(text->characterCount() <= length, what);
        break;
    case Replace: {
        const QString inserted = in.text(12);
        editable->replaceText(a, b, inserted);
        FUZZ_CHECK(text->characterCount() <= length + inserted.size(), what);
        break;
    }
    case SetValue: {
        if (!field)
            break;
        const double value = number(in);
        accessible->valueInterface()->setCurrentValue(value);
        if (std::isnan(value))
            break;
        const double nearest =
            std::clamp(std::round(value), double(field->MinValue()), double(field->MaxValue()));
        FUZZ_CHECK(field->text() == QString::number(qint64(nearest)),
                   what + QStringLiteral(" value %1 gave \"%2\"").arg(value).arg(field->text()));
        break;
    }
    }
    FUZZ_CHECK(clock.elapsed() < kCallLimit,
               what + QStringLiteral(" took %1 ms").arg(clock.elapsed()));
    checkState(text, what);
}

} // namespace

// Qt, its fonts and the accessible interfaces are set up once, before the first input, so that
// what they keep for good is not taken for a leak of an input.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Controls &built = controls();
    for (QWidget *control :
         {static_cast<QWidget *>(built.field), static_cast<QWidget *>(built.box)}) {
        QAccessibleTextInterface *text =
            QAccessible::queryAccessibleInterface(control)->textInterface();
        text->characterRect(0);
        text->offsetAtPoint(control->mapToGlobal(QPoint(5, 5)));
        control->grab();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    Controls &built = controls();
    const bool onField = in.flag();
    QString text = in.text(40);
    // Now and then a long text: the same characters many times over.
    if (const int repeats = in.byte(); repeats > 240)
        text = text.repeated((repeats - 240) * 100);
    TIntSpinEdit *field = onField ? built.field : nullptr;
    QWidget *control = onField ? static_cast<QWidget *>(built.field) : built.box;
    if (field)
        field->setText(text);
    else
        built.box->setText(text);
    for (int calls = 0; calls < 64 && !in.empty(); ++calls)
        callOnce(in, control, field);
    return 0;
}
