// SPDX-License-Identifier: MIT
// The standard controls' pictures: the push button in each of its states (raised, the default
// button's black frame and dotted focus rectangle while it has the focus, pressed, disabled with
// an engraved caption), and the text box's classic sunken border, the pixels of Qt's
// qDrawWinPanel in its own colours.

#include "classicedges.h"
#include "platform/tapplication.h"
#include "platform/tcontrols.h"

#include <QTest>

namespace {

// Colours that no two roles share, so that every pixel tells which role painted it.
QPalette classicColours()
{
    QPalette colours = classicedges::distinctShades(QPalette());
    colours.setColor(QPalette::Window, QColor(192, 192, 192));
    colours.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    return colours;
}

enum class State { Idle, Focused, Pressed, Disabled };

} // namespace

class TControlsTest : public QObject {
    Q_OBJECT

private slots:
    void buttonPicture_data();
    void buttonPicture();
    void editBorderAsQtDrawsIt_data();
    void editBorderAsQtDrawsIt();
};

void TControlsTest::buttonPicture_data()
{
    QTest::addColumn<State>("state");
    QTest::addColumn<QColor>("outer");    // top-left corner pixel
    QTest::addColumn<QColor>("outerFar"); // bottom-right corner pixel
    QTest::addColumn<QColor>("inner");    // one pixel in from the top-left corner
    QTest::addColumn<QColor>("innerFar"); // one pixel in from the bottom-right corner
    QTest::addColumn<bool>("focusDots");  // every other pixel of the focus rectangle's top
    QTest::addColumn<bool>("engraved");   // a light copy of the caption

    const QPalette c = classicColours();
    const QColor light = c.color(QPalette::Light), face = c.color(QPalette::Button);
    const QColor dark = c.color(QPalette::Dark), black = c.color(QPalette::Shadow);
    // clang-format off
    QTest::newRow("idle") << State::Idle << light << black << face << dark << false << false;
    QTest::newRow("focused") << State::Focused << black << black << light << black << true << false;
    QTest::newRow("pressed") << State::Pressed << black << black << dark << dark << true << false;
    QTest::newRow("disabled") << State::Disabled << light << black << face << dark << false << true;
    // clang-format on
}

void TControlsTest::buttonPicture()
{
    QFETCH(State, state);
    QFETCH(QColor, outer);
    QFETCH(QColor, outerFar);
    QFETCH(QColor, inner);
    QFETCH(QColor, innerFar);
    QFETCH(bool, focusDots);
    QFETCH(bool, engraved);

    QWidget window;
    window.setPalette(classicColours());
    auto *button = new TButton(&window);
    button->setText(QStringLiteral("Calculate Board Foot"));
    button->setGeometry(24, 144, 273, 25);
    auto *other = new TButton(&window);
    other->setGeometry(24, 10, 50, 25);
    other->setFocus();
    window.resize(325, 188);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (state == State::Focused)
        button->setFocus(Qt::TabFocusReason);
    if (state == State::Pressed)
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(100, 12));
    if (state == State::Disabled)
        button->setEnabled(false);
    QCOMPARE(button->hasFocus(), state == State::Focused || state == State::Pressed);
    QCOMPARE(button->isDown(), state == State::Pressed);

    const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int w = shown.width(), h = shown.height();
    QCOMPARE(shown.pixelColor(0, 0), outer);
    QCOMPARE(shown.pixelColor(w - 1, h - 1), outerFar);
    QCOMPARE(shown.pixelColor(1, 1), inner);
    QCOMPARE(shown.pixelColor(w - 2, h - 2), innerFar);

    const int dotsRow = state == State::Pressed ? 5 : 4; // the caption's area moves when pressed
    int dots = 0;
    for (int x = dotsRow + 20; x < w - 20; ++x)
        dots += shown.pixelColor(x, dotsRow) == classicColours().color(QPalette::ButtonText);
    QCOMPARE(dots > (w - 40 - 2 * dotsRow) / 2 - 2, focusDots);
    QVERIFY(dots <= (w - 40) / 2 + 1); // never a solid line

    bool light = false;
    for (int y = 6; y < h - 6 && !light; ++y)
        for (int x = 6; x < w - 6 && !light; ++x)
            light = shown.pixelColor(x, y) == classicColours().color(QPalette::Light);
    QCOMPARE(light, engraved);
    if (state == State::Pressed)
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(100, 12));
}

void TControlsTest::editBorderAsQtDrawsIt_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("enabled");
    // clang-format off
    QTest::newRow("designed") << QSize(100, 21) << true;
    QTest::newRow("disabled") << QSize(100, 21) << false;
    QTest::newRow("scaled") << QSize(123, 24) << true;
    // clang-format on
}

void TControlsTest::editBorderAsQtDrawsIt()
{
    QFETCH(QSize, size);
    QFETCH(bool, enabled);
    QWidget window;
    window.setPalette(classicedges::distinctShades(window.palette()));
    auto *edit = new TEdit(&window);
    edit->setGeometry(QRect(QPoint(10, 10), size));
    edit->setText(QStringLiteral("83,333.33 BF"));
    edit->setEnabled(enabled);
    window.resize(200, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage drawn = edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(classicedges::edgeRing(drawn),
             classicedges::edgeRing(classicedges::withWinPanel(drawn, edit->palette())));
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TControlsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tcontrols_test.moc"
