// SPDX-License-Identifier: MIT
// The text box's classic sunken border: the pixels of Qt's qDrawWinPanel, in its own colours.

#include "platform/tapplication.h"
#include "platform/tcontrols.h"

#include <QPainter>
#include <QTest>
#include <qdrawutil.h>

// One data-driven slot: each row builds a text box of a given size and enabled state and compares
// its border with Qt's own panel drawing.
class TEditTest : public QObject {
    Q_OBJECT

private slots:
    void borderAsQtDrawsIt_data();
    void borderAsQtDrawsIt();
};

void TEditTest::borderAsQtDrawsIt_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("enabled");
    // clang-format off
    QTest::newRow("designed") << QSize(100, 21) << true;
    QTest::newRow("disabled") << QSize(100, 21) << false;
    QTest::newRow("scaled") << QSize(123, 24) << true;
    // clang-format on
}

void TEditTest::borderAsQtDrawsIt()
{
    QFETCH(QSize, size);
    QFETCH(bool, enabled);
    QWidget window;
    QPalette colours = window.palette(); // every role its own colour
    // These are the roles a Windows-style sunken panel draws its two rings in. With a distinct
    // value for each, a pixel painted in the wrong role shows up as a mismatch.
    colours.setColor(QPalette::Light, QColor(255, 255, 255));
    colours.setColor(QPalette::Midlight, QColor(224, 224, 224));
    colours.setColor(QPalette::Dark, QColor(128, 128, 128));
    colours.setColor(QPalette::Shadow, QColor(0, 0, 0));
    window.setPalette(colours);
    auto *edit = new TEdit(&window);
    edit->setGeometry(QRect(QPoint(10, 10), size));
    edit->setText(QStringLiteral("83,333.33 BF"));
    edit->setEnabled(enabled);
    window.resize(200, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage drawn = edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The copy keeps the box's own interior, and the panel is then painted over it, so only the
    // edge pixels can differ.
    QImage reference = drawn.copy();
    {
        QPainter painter(&reference);
        // Draws a sunken panel with no fill, so the reference's inside stays as the box drew it.
        qDrawWinPanel(&painter, edit->rect(), edit->palette(), true);
    }
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // Skips everything inside the two-pixel frame. For the 100 by 21 row, only columns 0,
            // 1, 98 and 99 and rows 0, 1, 19 and 20 are compared.
            if (x >= 2 && y >= 2 && x < drawn.width() - 2 && y < drawn.height() - 2)
                continue;
            // QVERIFY2 returns at the first mismatch, so the message names the first wrong border
            // pixel in row order.
            QVERIFY2(drawn.pixel(x, y) == reference.pixel(x, y),
                     qPrintable(QStringLiteral("border pixel %1,%2").arg(x).arg(y)));
        }
    }
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TEditTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tedit_test.moc"
