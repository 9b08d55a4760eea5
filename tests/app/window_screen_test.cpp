// SPDX-License-Identifier: MIT
// The calculator window on other screens and with other fonts, offscreen: its geometry at 96,
// 120, 144 and 192 pixels per inch (Qt scales by the whole part of ppi / 96, the form by its
// text height), captions that never cover a box even when the font is wider than designed, and
// a result box that always shows the start of its text.
//
// The screen's pixels per inch are set per row through the offscreen platform's configuration.

#include "Unit1.h"
#include "platform/tapplication.h"

#include <QFontInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

#include <memory>

namespace {

// Tells the offscreen platform that its screen has `dpi` logical pixels per inch (96 being
// Qt's base), as an X server's Xft.dpi does; Qt then picks its scale factor from it.
void setScreenPixelsPerInch(int dpi)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    using Get = QJsonObject (*)(QPlatformNativeInterface *);
    using Set = void (*)(const QJsonObject &, QPlatformNativeInterface *);
    const auto get = reinterpret_cast<Get>(native->nativeResourceForIntegration("configuration"));
    const auto set =
        reinterpret_cast<Set>(native->nativeResourceForIntegration("setConfiguration"));
    QVERIFY2(get && set, "the offscreen platform cannot be configured (QT_QPA_PLATFORM)");
    QJsonObject configuration = get(native);
    QJsonArray screens = configuration[QLatin1String("screens")].toArray();
    QJsonObject screen = screens.at(0).toObject();
    screen[QLatin1String("width")] = 3840;
    screen[QLatin1String("height")] = 2160;
    screen[QLatin1String("logicalDpi")] = dpi;
    screen[QLatin1String("logicalBaseDpi")] = 96;
    screens[0] = screen;
    configuration[QLatin1String("screens")] = screens;
    set(configuration, native);
    QCoreApplication::processEvents();
    QCOMPARE(QGuiApplication::primaryScreen()->handle()->logicalDpi().second, qreal(dpi));
}

// Where the window system was asked to put the window's outer top-left corner, in screen pixels.
QPoint framePositionOnScreen(QWidget *window)
{
    const QPlatformWindow *platformWindow = window->windowHandle()->handle();
    const QMargins frame = platformWindow->frameMargins();
    return platformWindow->geometry().topLeft() - QPoint(frame.left(), frame.top());
}

QImage rgb(const QPixmap &picture)
{
    return picture.toImage().convertToFormat(QImage::Format_RGB32);
}

QList<QWidget *> boxesAndButton(TForm1 *form)
{
    return {form->Spin1, form->Spin2, form->Spin3, form->Edit1, form->Button1};
}

} // namespace

class WindowScreenTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void geometryPerScreen_data();
    void geometryPerScreen();
    void geometryOnThisDesktop();

    void captionsLieBeneathTheBoxes();

    void resultBoxShowsItsStart_data();
    void resultBoxShowsItsStart();

private:
    std::unique_ptr<TForm1> form_;
};

void WindowScreenTest::cleanup()
{
    form_.reset();
    setScreenPixelsPerInch(96);
}

// What the form's scaling rule gives on each screen. Qt takes the whole part of ppi / 96 as its
// scale factor; the form scales its window font by the rest (ppi ÷ Qt's factor ÷ 96), and its
// layout by r = the font's text height ÷ 13. Sizes are in Qt's scaled pixels; the position on
// the screen is in screen pixels and never scaled.
void WindowScreenTest::geometryPerScreen_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<qreal>("qtScale");
    QTest::addColumn<int>("windowFontPixels"); // 11 × (ppi ÷ Qt's factor) ÷ 96
    QTest::addColumn<int>("textHeight");       // of the window font: r = textHeight ÷ 13
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("button");
    QTest::addColumn<QRect>("spin1");
    QTest::addColumn<QRect>("edit");        // height: its font's text height + 8
    QTest::addColumn<QPoint>("label3");     // its top-left corner
    QTest::addColumn<int>("captionPixels"); // 19 px in whole points at the ppi, × r

    // clang-format off
    QTest::newRow("96 dpi") << 96 << 1.0 << 11 << 13 << QSize(325, 188) << QRect(24, 144, 273, 25) << QRect(192, 32, 100, 21) << QRect(192, 112, 100, 21) << QPoint(96, 112) << 19;
    QTest::newRow("120 dpi") << 120 << 1.0 << 14 << 16 << QSize(400, 231) << QRect(30, 177, 336, 31) << QRect(236, 39, 123, 26) << QRect(236, 138, 123, 24) << QPoint(118, 138) << 23;
    QTest::newRow("144 dpi") << 144 << 1.0 << 17 << 20 << QSize(500, 289) << QRect(37, 222, 420, 38) << QRect(295, 49, 154, 33) << QRect(295, 172, 154, 28) << QPoint(148, 172) << 30;
    QTest::newRow("192 dpi") << 192 << 2.0 << 11 << 13 << QSize(325, 188) << QRect(24, 144, 273, 25) << QRect(192, 32, 100, 21) << QRect(192, 112, 100, 21) << QPoint(96, 112) << 19;
    // clang-format on
}

void WindowScreenTest::geometryPerScreen()
{
    QFETCH(int, dpi);
    QFETCH(qreal, qtScale);
    QFETCH(int, windowFontPixels);
    QFETCH(int, textHeight);
    QFETCH(QSize, client);
    QFETCH(QRect, button);
    QFETCH(QRect, spin1);
    QFETCH(QRect, edit);
    QFETCH(QPoint, label3);
    QFETCH(int, captionPixels);

    setScreenPixelsPerInch(dpi);
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), qtScale);

    form_ = TForm::Create<TForm1>();
    QCOMPARE(form_->font().pixelSize(), windowFontPixels);
    QCOMPARE(TForm::TextHeight(form_->font()), textHeight);

    QCOMPARE(form_->size(), client);
    QCOMPARE(form_->minimumSize(), client);
    QCOMPARE(form_->maximumSize(), client);
    QCOMPARE(form_->Button1->geometry(), button);
    QCOMPARE(form_->Spin1->geometry(), spin1);
    QCOMPARE(form_->Edit1->geometry(), edit);
    QCOMPARE(form_->Edit1->height(), TForm::TextHeight(form_->Edit1->font()) + 8);

    // Captions: scaled once, in whole points, then sized to their text.
    QCOMPARE(form_->Label3->pos(), label3);
    for (QLabel *label : {form_->Label1, form_->Label2, form_->Label3, form_->Label4}) {
        QCOMPARE(label->font().pixelSize(), captionPixels);
        QCOMPARE(label->size(), label->sizeHint());
    }

    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QCOMPARE(form_->devicePixelRatio(), qtScale);
    QCOMPARE(framePositionOnScreen(form_.get()), QPoint(519, 129));
}

// One desktop's settings, given to this run as the environment a desktop gives its programs
// (QT_SCREEN_SCALE_FACTORS, QT_SCALE_FACTOR) and the screen's pixels per inch (KV_DESKTOP_DPI,
// as Xft.dpi): the window is scaled once, its client area KV_EXPECT_CLIENT screen pixels, Qt's
// own factor KV_EXPECT_QT_FACTOR. Skipped in runs without a desktop (see CMakeLists.txt).
void WindowScreenTest::geometryOnThisDesktop()
{
    if (!qEnvironmentVariableIsSet("KV_DESKTOP_DPI"))
        QSKIP("run by the app.screen.desktop.* tests, each with a desktop's settings");
    setScreenPixelsPerInch(qEnvironmentVariableIntValue("KV_DESKTOP_DPI"));
    const qreal qtFactor = qEnvironmentVariable("KV_EXPECT_QT_FACTOR").toDouble();
    const QStringList client = qEnvironmentVariable("KV_EXPECT_CLIENT").split(QLatin1Char('x'));
    QCOMPARE(client.size(), 2);

    form_ = TForm::Create<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QCOMPARE(form_->devicePixelRatio(), qtFactor);
    QCOMPARE(form_->size() * qtFactor, QSize(client[0].toInt(), client[1].toInt()));
    QCOMPARE(framePositionOnScreen(form_.get()), QPoint(519, 129));
}

// With a font wider than the designed one (the run with Liberation Sans hidden from
// fontconfig), a caption can reach past the left edge of the box beside it: the box stays on
// top, whole and readable.
void WindowScreenTest::captionsLieBeneathTheBoxes()
{
    form_ = TForm::Create<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    const QString family = QFontInfo(form_->Label2->font()).family();
    qInfo("caption font: %s", qPrintable(family));

    int overlaps = 0;
    for (QWidget *box : boxesAndButton(form_.get())) {
        for (QLabel *label : {form_->Label1, form_->Label2, form_->Label3, form_->Label4}) {
            if (label->geometry().intersects(box->geometry()))
                ++overlaps;
        }
        // What the window shows where the box is, is the box as it draws itself.
        const QRect area = box->geometry();
        for (const QPoint point : {area.topLeft(), area.center(), area.bottomLeft(),
                                   area.topLeft() + QPoint(2, area.height() / 2)}) {
            QWidget *found = form_->childAt(point);
            QVERIFY2(found == box || box->isAncestorOf(found),
                     qPrintable(box->objectName() + QStringLiteral(" is covered by ") +
                                (found ? found->objectName() : QStringLiteral("nothing"))));
        }
        QCOMPARE(rgb(form_->grab(area)), rgb(box->grab()));
    }
    if (qEnvironmentVariableIsSet("KV_EXPECT_WIDER_CAPTIONS")) {
        QVERIFY2(family != QLatin1String("Liberation Sans"), qPrintable(family));
        QVERIFY2(overlaps > 0, "no caption reaches a box: the fallback font did not take");
        // Found once for the window font, the fallback face is handed to the captions by name,
        // so Qt does not search fontconfig's fallbacks again for their size.
        QCOMPARE(form_->Label2->font().families().value(0), QFontInfo(form_->font()).family());
    }
}

// Results longer than the box (reachable when the fields were filled without the focus, so
// they never committed) show their first character, the minus sign included.
void WindowScreenTest::resultBoxShowsItsStart_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("result");

    // clang-format off
    QTest::newRow("smallest") << QStringList{"-2147483648", "1", "1"} << "-178,956,970.67 BF";
    QTest::newRow("largest") << QStringList{"2147483647", "2147483647", "2147483647"} << "825,293,358,370,665,345,862,773,418.58 BF";
    QTest::newRow("fits") << QStringList{"100", "100", "100"} << "83,333.33 BF";
    // clang-format on
}

void WindowScreenTest::resultBoxShowsItsStart()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, result);

    form_ = TForm::Create<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::mouseClick(form_->Edit1, Qt::LeftButton); // no field has the focus to commit
    form_->Spin1->setText(fields.at(0));
    form_->Spin2->setText(fields.at(1));
    form_->Spin3->setText(fields.at(2));
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(form_->Edit1->text(), result);
    QCOMPARE(form_->Edit1->cursorPosition(), 0);

    // The box's left part looks as that of a box wide enough for the whole text.
    TEdit wide;
    wide.setFont(form_->font()); // the box's font is the form's
    wide.setPalette(form_->Edit1->palette());
    wide.resize(600, form_->Edit1->height());
    wide.setText(result);
    const int compared = form_->Edit1->width() - 12; // short of the right border
    const QImage shown = rgb(form_->Edit1->grab(QRect(0, 0, compared, wide.height())));
    const QImage whole = rgb(wide.grab(QRect(0, 0, compared, wide.height())));
    QCOMPARE(shown, whole);
}

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Kelvarin"));
    WindowScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_screen_test.moc"
