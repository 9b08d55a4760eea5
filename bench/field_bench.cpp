// SPDX-License-Identifier: MIT
// Speed of the field's text geometry and painting, offscreen: a typed digit, a click, a drag step,
// a paint and a paste in fields of 1,000 to 10,000,000 digits (each with the repaint it causes),
// and the paint of three fields showing "0" against three QLineEdits showing "0".

#include "field/tintspinedit.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Digits, not all alike: "1234567890" repeated.
QString digits(qsizetype count)
{
    QString text(count, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i)
        text[i] = QLatin1Char(char('0' + (i + 1) % 10));
    return text;
}

// A shown, active window holding one field of `digits` digits, focused, caret at the end.
struct LongField {
    explicit LongField(qsizetype digits)
    {
        window.resize(200, 60);
        field = new TIntSpinEdit(&window);
        field->setGeometry(10, 10, 100, 21);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        field->setFocus(Qt::TabFocusReason);
        field->setText(::digits(digits));
        field->select(digits, digits);
        image = QImage(field->size(), QImage::Format_ARGB32_Premultiplied);
    }

    void send(QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPointF at(x, field->height() / 2);
        QMouseEvent event(type, at, field->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(field, &event);
    }

    void key(int key, const QString &text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(field, &release);
    }

    // What the window does after the event: paint the field.
    void paint() { field->render(&image); }

    QWidget window;
    TIntSpinEdit *field = nullptr;
    QImage image;
};

// A left click in the text, alternately at two places a few characters apart, so that every
// click moves the caret; then the repaint.
void BM_Click(benchmark::State &state)
{
    LongField host(state.range(0));
    const QRect area = host.field->textAreaRect();
    const int xs[2] = {area.left() + area.width() / 3, area.left() + 2 * area.width() / 3};
    int i = 0;
    for (auto _ : state) {
        const int x = xs[i++ % 2];
        host.send(QEvent::MouseButtonPress, x, Qt::LeftButton, Qt::LeftButton);
        host.send(QEvent::MouseButtonRelease, x, Qt::LeftButton, Qt::NoButton);
        host.paint();
    }
    benchmark::DoNotOptimize(host.field->editor().caret());
}
BENCHMARK(BM_Click)->Arg(1000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// One step of a drag selecting text: the button is held and the mouse moves one character width
// left or right (alternately); then the repaint.
void BM_DragStep(benchmark::State &state)
{
    LongField host(state.range(0));
    const QRect area = host.field->textAreaRect();
    const int x0 = area.center().x();
    const int step = std::max(1, host.field->characterRect(0).width());
    host.send(QEvent::MouseButtonPress, x0, Qt::LeftButton, Qt::LeftButton);
    int i = 0;
    for (auto _ : state) {
        host.send(QEvent::MouseMove, x0 + (i++ % 2) * step, Qt::NoButton, Qt::LeftButton);
        host.paint();
    }
    host.send(QEvent::MouseButtonRelease, x0, Qt::LeftButton, Qt::NoButton);
    benchmark::DoNotOptimize(host.field->editor().caret());
}
BENCHMARK(BM_DragStep)->Arg(1000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// A digit typed at the end of the text, then the repaint.
void BM_TypeDigit(benchmark::State &state)
{
    LongField host(state.range(0));
    for (auto _ : state) {
        host.key(Qt::Key_5, QStringLiteral("5"));
        host.paint();
    }
    benchmark::DoNotOptimize(host.field->editor().caret());
}
BENCHMARK(BM_TypeDigit)->Arg(1000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// A paint of the field scrolled to the end of its text, with the caret shown.
void BM_Paint(benchmark::State &state)
{
    LongField host(state.range(0));
    for (auto _ : state)
        host.paint();
    benchmark::DoNotOptimize(host.image.constBits());
}
BENCHMARK(BM_Paint)->Arg(1000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// Ctrl+V of that many digits over the selected text "0", then the repaint.
void BM_Paste(benchmark::State &state)
{
    LongField host(1);
    QApplication::clipboard()->setText(digits(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        host.field->setText(QStringLiteral("0"));
        host.field->select(0, 1);
        state.ResumeTiming();
        host.key(Qt::Key_V, {}, Qt::ControlModifier);
        host.paint();
    }
    benchmark::DoNotOptimize(host.field->editor().caret());
}
BENCHMARK(BM_Paste)->Arg(1000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// Three controls of the form's size with their text "0", unfocused, in a shown window.
template <typename Control> struct ThreeControls {
    ThreeControls()
    {
        window.resize(140, 100);
        for (int i = 0; i < 3; ++i) {
            controls[i] = new Control(&window);
            controls[i]->setGeometry(10, 10 + 30 * i, 120, 21);
        }
        window.show();
        QApplication::processEvents();
    }
    void setText()
    {
        for (Control *control : controls)
            control->setText(QStringLiteral("0"));
    }
    QWidget window;
    Control *controls[3] = {};
    QImage image{window.size(), QImage::Format_ARGB32_Premultiplied};
};

// Painting them again (nothing changed since the last paint).
template <typename Control> void BM_PaintThree(benchmark::State &state)
{
    ThreeControls<Control> three;
    three.setText();
    for (auto _ : state)
        three.window.render(&three.image);
    benchmark::DoNotOptimize(three.image.constBits());
}
BENCHMARK_TEMPLATE(BM_PaintThree, TIntSpinEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_PaintThree, QLineEdit)->Unit(benchmark::kMicrosecond);

// New controls (made outside the timing) given their text, then their first paint, as when
// the window first shows.
template <typename Control> void BM_FirstPaintThree(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto three = std::make_unique<ThreeControls<Control>>();
        state.ResumeTiming();
        three->setText();
        three->window.render(&three->image);
        state.PauseTiming();
        three.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_TEMPLATE(BM_FirstPaintThree, TIntSpinEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_FirstPaintThree, QLineEdit)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
