// SPDX-License-Identifier: MIT
// The classic edges, filled as rectangles, give exactly the pixels of Qt's own drawing of them
// (qDrawWinPanel, qDrawWinButton, qDrawPlainRect), down to the boxes too small for both rings.

#include "classicedges.h"
#include "field/classicedges.h"

#include <QTest>
#include <qdrawutil.h>

Q_DECLARE_METATYPE(classic::Edge)

namespace {

QImage blank(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    return image;
}

} // namespace

class ClassicEdgesTest : public QObject {
    Q_OBJECT

private slots:
    void edgeAsQtDrawsIt_data();
    void edgeAsQtDrawsIt();
    void ringAsQtDrawsIt();
};

void ClassicEdgesTest::edgeAsQtDrawsIt_data()
{
    QTest::addColumn<classic::Edge>("edge");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("filled");

    const struct {
        const char *name;
        classic::Edge edge;
    } edges[] = {{"sunken panel", classic::Edge::SunkenPanel},
                 {"raised button", classic::Edge::RaisedButton},
                 {"pressed button", classic::Edge::PressedButton}};
    // A field, a spin button's half, the smallest with both rings, one ring only, too small. (Not
    // 2 x 2: there Qt's polylines of single-pixel segments leave all but one pixel out.)
    const QSize sizes[] = {{61, 21}, {17, 8}, {5, 5}, {4, 9}, {3, 3}, {1, 6}};
    for (const auto &edge : edges) {
        for (const QSize &size : sizes) {
            for (const bool filled : {true, false}) {
                QTest::addRow("%s %dx%d%s", edge.name, size.width(), size.height(),
                              filled ? " filled" : "")
                    << edge.edge << size << filled;
            }
        }
    }
}

void ClassicEdgesTest::edgeAsQtDrawsIt()
{
    QFETCH(classic::Edge, edge);
    QFETCH(QSize, size);
    QFETCH(bool, filled);
    const QPalette palette = classicedges::distinctShades(QPalette());
    const QBrush fill(QColor(10, 200, 30));
    const QRect box(QPoint(1, 2), size);
    const QSize canvas = size + QSize(3, 4);

    QImage drawn = blank(canvas);
    {
        QPainter painter(&drawn);
        classic::drawEdge(painter, box, palette, edge, filled ? &fill : nullptr);
    }
    QImage expected = blank(canvas);
    {
        QPainter painter(&expected);
        if (edge == classic::Edge::SunkenPanel)
            qDrawWinPanel(&painter, box, palette, true, filled ? &fill : nullptr);
        else
            qDrawWinButton(&painter, box, palette, edge == classic::Edge::PressedButton,
                           filled ? &fill : nullptr);
    }
    QCOMPARE(drawn, expected);
}

void ClassicEdgesTest::ringAsQtDrawsIt()
{
    for (const QSize &size : {QSize(40, 20), QSize(2, 2), QSize(1, 1)}) {
        const QRect box(QPoint(2, 1), size);
        QImage drawn = blank(size + QSize(4, 4));
        QImage expected = drawn.copy();
        {
            QPainter painter(&drawn);
            classic::drawRing(painter, box, Qt::black, Qt::black);
        }
        {
            QPainter painter(&expected);
            qDrawPlainRect(&painter, box, Qt::black, 1);
        }
        QCOMPARE(drawn, expected);
    }
}

QTEST_MAIN(ClassicEdgesTest)

#include "classicedges_test.moc"
