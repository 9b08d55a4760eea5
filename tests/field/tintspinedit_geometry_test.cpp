// SPDX-License-Identifier: MIT
// Qt Test of where the field puts its text: the position under a click, the characters'
// rectangles and the pixels drawn, checked against QFontMetrics and QPainter::drawText as
// references; scrolling in long texts; measuring anew when the font changes.

#include "classicedges.h"
#include "field/tintspinedit.h"
#include "tintspinedit_fixture.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// The references: where the text starts (the field's left text edge as scrolled, given by the
// first character's rectangle) plus the width QFontMetrics gives its first `count` characters.
int referenceX(const TIntSpinEdit &field, const QString &text, qsizetype count)
{
    return field.characterRect(0).left() + field.fontMetrics().horizontalAdvance(text.left(count));
}

// The first of the positions nearest to x, each measured on its own.
qsizetype referencePositionAt(const TIntSpinEdit &field, const QString &text, int x)
{
    qsizetype best = 0;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        if (std::abs(x - referenceX(field, text, i)) < std::abs(x - referenceX(field, text, best)))
            best = i;
    }
    return best;
}

QString digits(qsizetype count)
{
    QString text;
    text.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        text += QLatin1Char(char('0' + (i * 7 + 3) % 10));
    return text;
}

} // namespace

class FieldGeometryTest : public QObject, private fieldtest::FieldFixture {
    Q_OBJECT

private slots:
    void init()
    {
        showHost();
        field_->SetCaretBlinkRate(0); // the caret stays shown while focused
    }
    void cleanup() { closeHost(); }

    void shortTextAgainstFontMetrics_data();
    void shortTextAgainstFontMetrics();
    void drawnAsDrawTextDrawsIt_data();
    void drawnAsDrawTextDrawsIt();
    void clickAtEveryBoundaryOfALongText();
    void caretShownAtBothEndsOfAVeryLongText();
    void fontChangeMeasuresAnew();
    void edgesAsQtDrawsThem_data();
    void edgesAsQtDrawsThem();
};

// ---------------------------------------------------------------------------------------------
// Short texts: every pixel column and every character against QFontMetrics

void FieldGeometryTest::shortTextAgainstFontMetrics_data()
{
    QTest::addColumn<QString>("text");

    // clang-format off
    QTest::newRow("empty") << "";
    QTest::newRow("zero") << "0";
    QTest::newRow("five digits") << "12345";
    QTest::newRow("narrow ones") << "1111111";
    QTest::newRow("minus and the widest value") << "-2147483648";
    QTest::newRow("fills the field") << "90817263544536271809";
    // clang-format on
}

void FieldGeometryTest::shortTextAgainstFontMetrics()
{
    QFETCH(QString, text);
    host_->other->setFocus(Qt::OtherFocusReason);
    field_->setText(text); // not committed: the field has no focus
    const QRect area = field_->textAreaRect();
    // Unscrolled, the text starts one pixel inside the text area.
    QCOMPARE(field_->characterRect(0).left(), area.left() + 1);

    for (qsizetype i = -1; i <= text.size() + 1; ++i) {
        const qsizetype end = std::clamp<qsizetype>(i + 1, 0, text.size());
        const int left = referenceX(*field_, text, std::max<qsizetype>(i, 0));
        const QRect expected(left, area.top(), std::max(1, referenceX(*field_, text, end) - left),
                             area.height());
        QCOMPARE(field_->characterRect(i), expected);
    }
    for (int x = area.left() - 20; x <= area.right() + 20; ++x) {
        if (field_->positionAt(x) != referencePositionAt(*field_, text, x))
            QFAIL(qPrintable(QStringLiteral("at x = %1: %2 instead of %3")
                                 .arg(x)
                                 .arg(field_->positionAt(x))
                                 .arg(referencePositionAt(*field_, text, x))));
    }
}

// ---------------------------------------------------------------------------------------------
// The pixels of the text area against the same text drawn by QPainter::drawText

void FieldGeometryTest::drawnAsDrawTextDrawsIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("atEnd"); // focused, caret at the end (the text scrolled if long)

    // clang-format off
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("minus and digits") << "-2147483648" << false;
    QTest::newRow("longer than the field, start") << digits(40) << false;
    QTest::newRow("longer than the field, end") << digits(40) << true;
    QTest::newRow("100,000 digits, end") << digits(100000) << true;
    // clang-format on
}

void FieldGeometryTest::drawnAsDrawTextDrawsIt()
{
    QFETCH(QString, text);
    QFETCH(bool, atEnd);
    if (atEnd) {
        focusWith(text);
        QTest::keyClick(field_, Qt::Key_End);
    } else {
        host_->other->setFocus(Qt::OtherFocusReason);
        field_->setText(text);
    }
    const QRect area = field_->textAreaRect();
    const QImage drawn = field_->grab().toImage().convertToFormat(QImage::Format_RGB32);

    QImage reference = drawn.copy();
    {
        QPainter painter(&reference);
        painter.setClipRect(area);
        painter.fillRect(area, field_->palette().base());
        painter.setFont(field_->font());
        painter.setPen(field_->palette().color(QPalette::Text));
        const QFontMetrics metrics = field_->fontMetrics();
        const int baseline =
            area.top() + (area.height() - metrics.height() + 1) / 2 + metrics.ascent();
        painter.drawText(field_->characterRect(0).left(), baseline, text);
    }
    // Every column but the caret's.
    const int caret = atEnd ? field_->characterRect(text.size()).left() : -1;
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            differing += x != caret && drawn.pixel(x, y) != reference.pixel(x, y);
    }
    QCOMPARE(differing, 0);
    // Something was drawn.
    int inked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x < area.right() - 1; ++x)
            inked += drawn.pixel(x, y) != field_->palette().color(QPalette::Base).rgb();
    }
    QVERIFY(inked > 0);
}

// ---------------------------------------------------------------------------------------------
// Long texts

void FieldGeometryTest::clickAtEveryBoundaryOfALongText()
{
    const QString text = digits(1500);
    focusWith(text);
    const QRect area = field_->textAreaRect();
    auto clickAtBoundary = [&](qsizetype i) {
        const int x = referenceX(*field_, text, i);
        QVERIFY2(area.contains(x, area.center().y()), qPrintable(QString::number(i)));
        QTest::mouseClick(field_, Qt::LeftButton, {}, QPoint(x, area.center().y()));
        QCOMPARE(field_->editor().caret(), i);
        QVERIFY(!field_->editor().hasSelection());
    };
    // The caret one to the right keeps the boundary in view while the text scrolls along.
    for (qsizetype i = 0; i < text.size(); ++i) {
        field_->select(i + 1, i + 1);
        clickAtBoundary(i);
    }
    // The end: scrolled fully, then the caret one to the left.
    field_->select(text.size(), text.size());
    field_->select(text.size() - 1, text.size() - 1);
    clickAtBoundary(text.size());
}

void FieldGeometryTest::caretShownAtBothEndsOfAVeryLongText()
{
    const QString text = digits(100000);
    focusWith(text);
    const QRect area = field_->textAreaRect();
    const QRgb textColour = field_->palette().color(QPalette::Text).rgb();
    auto caretDrawn = [&](int x) {
        const QImage image = field_->grab().toImage();
        return image.pixel(x, area.center().y()) == textColour;
    };

    QTest::keyClick(field_, Qt::Key_End);
    const QRect caret = field_->characterRect(text.size());
    QVERIFY(area.contains(caret));
    QVERIFY(caretDrawn(caret.left()));
    // The last digit ends at the caret, with no empty space after it.
    QCOMPARE(field_->characterRect(text.size() - 1).right() + 1, caret.left());
    QVERIFY(caret.left() >= area.right() - 2);
    QCOMPARE(field_->positionAt(caret.left()), text.size());

    // A click on the last digit's left half, then on its right half.
    const QRect last = field_->characterRect(text.size() - 1);
    QTest::mouseClick(field_, Qt::LeftButton, {}, QPoint(last.left() + 1, area.center().y()));
    QCOMPARE(field_->editor().caret(), text.size() - 1);
    QTest::mouseClick(field_, Qt::LeftButton, {}, QPoint(last.right(), area.center().y()));
    QCOMPARE(field_->editor().caret(), text.size());

    QTest::keyClick(field_, Qt::Key_Home);
    QCOMPARE(field_->characterRect(0).left(), area.left() + 1);
    QVERIFY(caretDrawn(area.left() + 1));
}

void FieldGeometryTest::fontChangeMeasuresAnew()
{
    const QString text = digits(30);
    focusWith(text);
    QTest::keyClick(field_, Qt::Key_End);
    const QRect area = field_->textAreaRect();
    const int before = field_->characterRect(10).width();

    QFont larger = field_->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    field_->setFont(larger);
    const QFontMetrics metrics(larger, field_);
    QCOMPARE(field_->fontMetrics().horizontalAdvance(text), metrics.horizontalAdvance(text));
    QVERIFY(field_->characterRect(10).width() > before);
    for (qsizetype i : {qsizetype(0), qsizetype(10), text.size()})
        QCOMPARE(field_->characterRect(i).left(), referenceX(*field_, text, i));
    // Still scrolled so that the caret at the end shows, with the text up to it.
    const QRect caret = field_->characterRect(text.size());
    QVERIFY(area.contains(caret));
    QVERIFY(caret.left() >= area.right() - 2);
}

// The sunken border and the spin button's raised edges are the pixels of Qt's classic
// qDrawWinPanel and qDrawWinButton, in the field's own colours.
void FieldGeometryTest::edgesAsQtDrawsThem_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("enabled");
    // clang-format off
    QTest::newRow("designed") << QSize(100, 21) << true;
    QTest::newRow("disabled") << QSize(100, 21) << false;
    QTest::newRow("tall") << QSize(120, 40) << true;
    QTest::newRow("narrow") << QSize(30, 21) << true;
    // clang-format on
}

void FieldGeometryTest::edgesAsQtDrawsThem()
{
    QFETCH(QSize, size);
    QFETCH(bool, enabled);
    field_->setPalette(classicedges::distinctShades(field_->palette()));
    field_->resize(size);
    field_->setEnabled(enabled);
    const QImage drawn = field_->grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QPalette &pal = field_->palette();
    const QRect button = field_->spinButtonRect();
    QCOMPARE(classicedges::edgeRing(drawn),
             classicedges::edgeRing(classicedges::withWinPanel(drawn, pal)));
    // The button's own raised edges: its top-left pixels light, its bottom-right ones dark.
    QCOMPARE(drawn.pixelColor(button.topLeft()), pal.color(QPalette::Light));
    QCOMPARE(drawn.pixelColor(button.bottomRight()), pal.color(QPalette::Shadow));
    QCOMPARE(drawn.pixelColor(button.topLeft() + QPoint(1, 1)), pal.color(QPalette::Button));
}

QTEST_MAIN(FieldGeometryTest)
#include "tintspinedit_geometry_test.moc"
