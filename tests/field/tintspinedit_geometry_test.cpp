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

#include <limits>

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

// The width of each digit in `font`, or 0 when they differ.
qreal digitAdvance(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) != advance)
            return 0;
    }
    return advance;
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
    void exactAtTenMillionDigits();
    void positionAtFarOutside_data();
    void positionAtFarOutside();
    void noGapAfterDeletingAtTheEnd_data();
    void noGapAfterDeletingAtTheEnd();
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
    QTest::newRow("10,000,000 digits, end") << digits(10000000) << true;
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
        // Scrolled to the end of a long text: the characters that show (and more), from where
        // that many equally wide digits end.
        const qsizetype first = text.size() > 1000 ? text.size() - 64 : 0;
        const qreal advance = digitAdvance(field_->font());
        if (first > 0 && advance == 0)
            QSKIP("the font's digits differ in width");
        painter.drawText(QPointF(field_->characterRect(0).left() + first * advance, baseline),
                         text.mid(first));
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

// Every position of a text of ten million equally wide digits stands where that many digits end
// from the text's start, with the caret at the end at the right edge of the field.
void FieldGeometryTest::exactAtTenMillionDigits()
{
    const QString text = digits(10000000);
    const qreal advance = digitAdvance(field_->font());
    if (advance == 0)
        QSKIP("the font's digits differ in width");
    focusWith(text);
    QTest::keyClick(field_, Qt::Key_End);
    const QRect area = field_->textAreaRect();
    const int start = field_->characterRect(0).left();
    auto expectedX = [&](qsizetype position) { return start + qRound64(position * advance); };

    const QRect caret = field_->characterRect(text.size());
    QVERIFY(area.contains(caret));
    QVERIFY(caret.left() >= area.right() - 2);
    for (qsizetype position : {qsizetype(1), text.size() / 2, text.size() - 1, text.size()})
        QCOMPARE(field_->characterRect(position).left(), expectedX(position));

    // A click 50 pixels into the field: the position nearest to it, a few digits from the end.
    const int x = area.left() + 50;
    qsizetype nearest = text.size();
    for (qsizetype position = text.size(); position > text.size() - 40; --position) {
        if (std::abs(expectedX(position) - x) <= std::abs(expectedX(nearest) - x))
            nearest = position;
    }
    QTest::mouseClick(field_, Qt::LeftButton, {}, QPoint(x, area.center().y()));
    QCOMPARE(field_->editor().caret(), nearest);
    QVERIFY(nearest > text.size() - 10);
}

// Points far outside the field (as assistive technology may ask for) give the ends of the text.
void FieldGeometryTest::positionAtFarOutside_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("atEnd");

    // clang-format off
    QTest::newRow("short") << QStringLiteral("-2147483648") << false;
    QTest::newRow("long, at its start") << digits(2000) << false;
    QTest::newRow("long, scrolled to its end") << digits(2000) << true;
    // clang-format on
}

void FieldGeometryTest::positionAtFarOutside()
{
    QFETCH(QString, text);
    QFETCH(bool, atEnd);
    focusWith(text);
    if (atEnd)
        QTest::keyClick(field_, Qt::Key_End);
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    QCOMPARE(field_->positionAt(kMin), 0);
    QCOMPARE(field_->positionAt(kMin + 1), 0);
    QCOMPARE(field_->positionAt(-1000000000), 0);
    QCOMPARE(field_->positionAt(1000000000), text.size());
    QCOMPARE(field_->positionAt(kMax - 1), text.size());
    QCOMPARE(field_->positionAt(kMax), text.size());
}

// Deleting at the end of a text scrolled to its end scrolls back: the text still ends at the
// caret at the right edge, with no empty space after it.
void FieldGeometryTest::noGapAfterDeletingAtTheEnd_data()
{
    QTest::addColumn<int>("selected"); // characters selected before the end, 0: none
    QTest::addColumn<int>("presses");  // Backspace presses

    // clang-format off
    QTest::newRow("Backspace once") << 0 << 1;
    QTest::newRow("Backspace three times") << 0 << 3;
    QTest::newRow("the last five digits selected, Backspace") << 5 << 1;
    // clang-format on
}

void FieldGeometryTest::noGapAfterDeletingAtTheEnd()
{
    QFETCH(int, selected);
    QFETCH(int, presses);
    const QString text = digits(60);
    focusWith(text);
    QTest::keyClick(field_, Qt::Key_End);
    for (int i = 0; i < selected; ++i)
        QTest::keyClick(field_, Qt::Key_Left, Qt::ShiftModifier);
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(field_, Qt::Key_Backspace);
    const qsizetype size = field_->text().size();
    QVERIFY(size < text.size());
    const QRect area = field_->textAreaRect();
    const QRect caret = field_->characterRect(size);
    QVERIFY(field_->characterRect(0).left() < area.left()); // still scrolled
    QCOMPARE(field_->characterRect(size - 1).right() + 1, caret.left());
    QVERIFY(caret.left() >= area.right() - 2);
    QVERIFY(caret.left() <= area.right());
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
