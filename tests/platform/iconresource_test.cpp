// SPDX-License-Identifier: MIT
// The icon resource made at build time from the application icon's PNG images: its sizes come
// from the resource's file names, and its pixels are exactly what the PNG images decode to.

#include "platform/iconresource.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

class IconResourceTest : public QObject {
    Q_OBJECT

private slots:
    void oneImageOfEachSize();
    void pixelsAsThePngImages_data();
    void pixelsAsThePngImages();
    void aFolderWithoutImagesGivesANullIcon();
};

namespace {

QString pngPath(int size)
{
    return QStringLiteral(KELVARIN_ICON_DIR "/kelvarin-%1.png").arg(size);
}

} // namespace

void IconResourceTest::oneImageOfEachSize()
{
    const QIcon icon = platform::resourceIcon(QStringLiteral(":/TESTICON"));
    QVERIFY(!icon.isNull());
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize &a, const QSize &b) { return a.width() < b.width(); });
    const QList<QSize> expected{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {128, 128}, {256, 256}};
    QCOMPARE(sizes, expected);
    // Other modes and states have no images of their own, as with Qt's own icons.
    QVERIFY(icon.availableSizes(QIcon::Disabled).isEmpty());
    QVERIFY(icon.availableSizes(QIcon::Normal, QIcon::On).isEmpty());
}

void IconResourceTest::pixelsAsThePngImages_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 24, 32, 48, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

void IconResourceTest::pixelsAsThePngImages()
{
    QFETCH(int, size);
    const QImage png = QImage(pngPath(size)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(png.size(), QSize(size, size));
    const QIcon icon = platform::resourceIcon(QStringLiteral(":/TESTICON"));
    const QPixmap pixmap = icon.pixmap(QSize(size, size), 1.0);
    QCOMPARE(pixmap.size(), QSize(size, size));
    QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32), png);
    // Between the sizes, Qt's own rule: the next larger image, scaled down.
    if (size > 16) {
        const QSize between(size - 1, size - 1);
        QCOMPARE(icon.actualSize(between), between);
        QCOMPARE(icon.pixmap(between, 1.0).size(), between);
    }
}

void IconResourceTest::aFolderWithoutImagesGivesANullIcon()
{
    QVERIFY(platform::resourceIcon(QStringLiteral(":/no such folder")).isNull());
}

QTEST_MAIN(IconResourceTest)

#include "iconresource_test.moc"
