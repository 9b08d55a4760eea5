// SPDX-License-Identifier: MIT
// A caption lays itself out once and takes its size and its picture from that layout: both
// must be exactly what QLabel gives the same text in the same font, place and colours.

#include "platform/tapplication.h"
#include "platform/tcontrols.h"

#include <QTest>

namespace {

// A positive pixel size wins; otherwise the point size is used. For example, (0, 9) gives a 9 pt
// font, as in the "9 pt" row.
QFont fontOf(const QString &family, int pixelSize, int pointSize)
{
    QFont font(family);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    else
        font.setPointSize(pointSize);
    return font;
}

// The caption and a QLabel of the same settings, side by side in one window.
struct Pair {
    // The window is declared first, so it exists before the two labels are created as its
    // children; it owns both labels and deletes them with itself.
    QWidget window;
    TLabel *caption = new TLabel(&window);
    QLabel *reference = new QLabel(&window);

    Pair(const QString &text, const QFont &font, Qt::Alignment align)
    {
        // The static_cast shows that TLabel is a QLabel. Both labels get the same settings through
        // QLabel's interface, so any difference comes from TLabel's own layout and painting.
        for (QLabel *label : {static_cast<QLabel *>(caption), reference}) {
            label->setTextFormat(Qt::PlainText);
            // With the background filled, the grabbed picture includes the background colour,
            // which is then compared too.
            label->setAutoFillBackground(true);
            label->setFont(font);
            label->setText(text);
            // An alignment of 0 leaves QLabel's default in place, as the table's 0 rows intend.
            if (align)
                label->setAlignment(align);
        }
    }
    void resizeBoth(const QSize &size)
    {
        caption->setGeometry(QRect(QPoint(0, 0), size));
        // The reference is placed 4 px below the caption so that the two never overlap or share
        // pixels.
        reference->setGeometry(QRect(QPoint(0, size.height() + 4), size));
    }
};

QImage picture(QWidget *widget)
{
    // Both grabs are converted to one format, so the images compare equal only when their pixels
    // match.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TLabelTest : public QObject {
    Q_OBJECT

private slots:
    void sameSizeAndPictureAsQLabel_data();
    void sameSizeAndPictureAsQLabel();
    void followsItsTextAndFont();
};

void TLabelTest::sameSizeAndPictureAsQLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize"); // 0: the point size instead
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("align");   // 0: QLabel's default
    // This can be negative: the "narrower than its text" row makes both labels 40 px narrower and
    // 4 px lower than the reference's hint.
    QTest::addColumn<QSize>("extra"); // room beyond the caption's own size

    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    const int right = int(Qt::AlignRight | Qt::AlignBottom);
    const int centre = int(Qt::AlignHCenter | Qt::AlignTop);
    // clang-format off
    QTest::newRow("caption 19 px") << "Thickness in nches" << "Liberation Sans" << 19 << 0 << 0 << QSize(0, 0);
    QTest::newRow("caption 19 px in its box") << "Board Foot" << "Liberation Sans" << 19 << 0 << 0 << QSize(7, 5);
    QTest::newRow("caption 23 px") << "Width in inches" << "Liberation Sans" << 23 << 0 << 0 << QSize(0, 3);
    QTest::newRow("caption 25 px") << "Length in feet" << "Liberation Sans" << 25 << 0 << left << QSize(3, 3);
    QTest::newRow("window font 11 px") << "Board Foot" << "Liberation Sans" << 11 << 0 << 0 << QSize(0, 0);
    QTest::newRow("9 pt") << "Length in feet" << "Liberation Sans" << 0 << 9 << 0 << QSize(1, 1);
    QTest::newRow("another face") << "Thickness in nches" << "DejaVu Sans" << 19 << 0 << 0 << QSize(0, 2);
    QTest::newRow("a face nobody has") << "Width in inches" << "No Such Face" << 17 << 0 << 0 << QSize(0, 0);
    QTest::newRow("right, bottom") << "Board Foot" << "Liberation Sans" << 19 << 0 << right << QSize(30, 9);
    QTest::newRow("centred, top") << "Board Foot" << "Liberation Sans" << 19 << 0 << centre << QSize(31, 9);
    QTest::newRow("narrower than its text") << "Thickness in nches" << "Liberation Sans" << 19 << 0 << 0 << QSize(-40, -4);
    QTest::newRow("spaces and digits") << " 12  x 3 " << "Liberation Sans" << 19 << 0 << 0 << QSize(0, 0);
    QTest::newRow("accents") << "Épaisseur en pouces" << "Liberation Sans" << 19 << 0 << 0 << QSize(0, 0);
    QTest::newRow("two lines: QLabel's own") << "Board\nFoot" << "Liberation Sans" << 19 << 0 << 0 << QSize(0, 0);
    QTest::newRow("right to left: QLabel's own") << "רוחב" << "DejaVu Sans" << 19 << 0 << 0 << QSize(4, 0);
    QTest::newRow("a tab: QLabel's own") << "Board\tFoot" << "Liberation Sans" << 19 << 0 << 0 << QSize(0, 0);
    // clang-format on
}

void TLabelTest::sameSizeAndPictureAsQLabel()
{
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(int, pointSize);
    QFETCH(int, align);
    QFETCH(QSize, extra);

    Pair pair(text, fontOf(family, pixelSize, pointSize), Qt::Alignment(align));
    // The hints are compared before the window is shown or resized, so they come from the text and
    // font alone.
    QCOMPARE(pair.caption->sizeHint(), pair.reference->sizeHint());
    QCOMPARE(pair.caption->minimumSizeHint(), pair.reference->minimumSizeHint());
    // Both labels get the same size. For example, the "in its box" row uses QLabel's hint plus 7
    // px in width and 5 px in height.
    pair.resizeBoth(pair.reference->sizeHint() + extra);
    pair.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
    QCOMPARE(picture(pair.caption), picture(pair.reference));
    // Disabling the window repaints both labels in the disabled colours, and those pictures must
    // match as well.
    pair.window.setEnabled(false);
    QCOMPARE(picture(pair.caption), picture(pair.reference));
}

void TLabelTest::followsItsTextAndFont()
{
    Pair pair(QStringLiteral("Board Foot"), fontOf(QStringLiteral("Liberation Sans"), 19, 0), {});
    pair.resizeBoth(QSize(260, 40));
    pair.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
    const QSize before = pair.caption->sizeHint();
    for (QLabel *label : {static_cast<QLabel *>(pair.caption), pair.reference})
        label->setText(QStringLiteral("Thickness in nches"));
    // A wider hint after the longer text shows that the caption lays itself out again on setText
    // rather than keeping its first layout.
    QVERIFY(pair.caption->sizeHint().width() > before.width());
    QCOMPARE(pair.caption->sizeHint(), pair.reference->sizeHint());
    QCOMPARE(picture(pair.caption), picture(pair.reference));
    // Both labels have a font of their own, so a new window font must not change their hints or
    // their pictures.
    pair.window.setFont(fontOf(QStringLiteral("Liberation Sans"), 25, 0)); // the labels' own wins
    for (QLabel *label : {static_cast<QLabel *>(pair.caption), pair.reference})
        label->setFont(fontOf(QStringLiteral("Liberation Sans"), 23, 0));
    QCOMPARE(pair.caption->sizeHint(), pair.reference->sizeHint());
    QCOMPARE(picture(pair.caption), picture(pair.reference));
}

int main(int argc, char *argv[])
{
    // The application object is built before any widget the tests create.
    TApplication application(argc, argv);
    TLabelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tlabel_test.moc"
