// SPDX-License-Identifier: MIT
// The calculator window's calculation driven by real key and mouse events: the worked examples,
// the commit when a field is left, the result box between presses, the box for uncaught errors,
// the regional separators and their change while the program runs, and the scaling of a form
// whose window font is taller than designed.

#include "modalbox.h"
#include "platform/regionalsettings.h"
#include "platform/tcontrols.h"
#include "window_fixture.h"
#include "workedexamples.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QSignalSpy>

#include <optional>
#include <stdexcept>

using windowtest::backtab;
using windowtest::focusName;
using windowtest::press;
using windowtest::type;

namespace {

// A separator this run must see, from an environment variable holding its code point in hex,
// or "none" for no separator at all. Empty when the variable is not set.
std::optional<QString> expectedSeparator(const char *variable)
{
    if (!qEnvironmentVariableIsSet(variable))
        return std::nullopt;
    const QString value = qEnvironmentVariable(variable).trimmed();
    if (value == QLatin1String("none"))
        return QString();
    bool ok = false;
    const char32_t code = value.toUInt(&ok, 16);
    if (!ok || code == 0)
        qFatal("%s must be a hex code point or \"none\", not \"%s\"", variable, qPrintable(value));
    return QString::fromUcs4(&code, 1);
}

QString codePoints(const QString &text)
{
    QStringList points;
    for (const char32_t c : text.toUcs4())
        points << QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0')).toUpper();
    return points.isEmpty() ? QStringLiteral("(none)") : points.join(QLatin1Char(' '));
}

// A result text written with "." and "," turned into the given separators.
QString localized(const QString &english, const core::Separators &separators)
{
    QString result;
    for (const QChar c : english) {
        if (c == QLatin1Char('.'))
            result += separators.decimal;
        else if (c == QLatin1Char(','))
            result += separators.group;
        else
            result += c;
    }
    return result;
}

// Restores an environment variable and tells the application its regional settings changed.
class RegionalSettingsRestorer {
public:
    explicit RegionalSettingsRestorer(const char *variable)
        : variable_(variable), wasSet_(qEnvironmentVariableIsSet(variable)),
          value_(qgetenv(variable))
    {
    }
    ~RegionalSettingsRestorer()
    {
        if (wasSet_)
            qputenv(variable_, value_);
        else
            qunsetenv(variable_);
        QEvent changed(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &changed);
    }
    RegionalSettingsRestorer(const RegionalSettingsRestorer &) = delete;
    RegionalSettingsRestorer &operator=(const RegionalSettingsRestorer &) = delete;

private:
    const char *variable_;
    bool wasSet_;
    QByteArray value_;
};

enum class Failure { RuntimeError, Abort, NotAStdException };

} // namespace

class CalculationTest : public QObject, private windowtest::WindowFixture {
    Q_OBJECT

private slots:
    void init() { showForm(); }
    void cleanup() { closeForm(); }

    void regionalSeparators();

    void calculation_data();
    void calculation();
    void leavingAFieldCommitsIt_data();
    void leavingAFieldCommitsIt();
    void typedResultStaysUntilNextPress();
    void repeatedPressRewritesNothing();

    void uncaughtError_data();
    void uncaughtError();

    void localeChangeRereadsSeparators();

    void scalingForTallerText();
};

// ---------------------------------------------------------------------------------------------
// Regional separators of this run

// Each CTest run names the separators its locale must give, so a wrong lookup of the locale
// cannot pass by producing separators the calculation test then merely agrees with.
void CalculationTest::regionalSeparators()
{
    const std::optional<QString> decimal = expectedSeparator("KV_EXPECT_DECIMAL");
    const std::optional<QString> group = expectedSeparator("KV_EXPECT_GROUP");
    if (!decimal || !group)
        QSKIP("KV_EXPECT_DECIMAL and KV_EXPECT_GROUP are not set for this run");

    const core::Separators read = platform::readRegionalSeparators();
    QCOMPARE(codePoints(read.decimal), codePoints(*decimal));
    QCOMPARE(codePoints(read.group), codePoints(*group));
    // The ones in force were read at start-up from the same settings.
    QCOMPARE(codePoints(platform::formatSettings().decimal), codePoints(*decimal));
    QCOMPARE(codePoints(platform::formatSettings().group), codePoints(*group));
}

// ---------------------------------------------------------------------------------------------
// The calculation

void CalculationTest::calculation_data()
{
    QTest::addColumn<QString>("thickness");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("english"); // the result with "." and ","

    for (const workedexamples::Example &e : workedexamples::load()) {
        if (!e.inFieldRange())
            continue;
        const QString t = QString::number(e.thickness);
        const QString w = QString::number(e.width);
        const QString l = QString::number(e.length);
        QTest::addRow("%sx%sx%s", qPrintable(t), qPrintable(w), qPrintable(l))
            << t << w << l << e.result;
    }
}

void CalculationTest::calculation()
{
    QFETCH(QString, thickness);
    QFETCH(QString, width);
    QFETCH(QString, length);
    QFETCH(QString, english);

    typeDimensions(thickness, width, length);
    if (QTest::currentTestFailed())
        return;
    clickCalculate();
    QCOMPARE(form_->Edit1->text(), localized(english, platform::readRegionalSeparators()));
    QCOMPARE(focusName(), QStringLiteral("Button1"));
}

void CalculationTest::leavingAFieldCommitsIt_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byTab"); // else by clicking the button while the field has the focus
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("result"); // thickness x 12 x 1

    // clang-format off
    QTest::newRow("150, button clicked") << "150" << false << "100" << "100 BF";
    QTest::newRow("150, Tab")            << "150" << true  << "100" << "100 BF";
    QTest::newRow("-5, button clicked")  << "-5"  << false << "0"   << " BF";
    QTest::newRow("-5, Tab")             << "-5"  << true  << "0"   << " BF";
    // clang-format on
}

void CalculationTest::leavingAFieldCommitsIt()
{
    QFETCH(QString, typed);
    QFETCH(bool, byTab);
    QFETCH(QString, shown);
    QFETCH(QString, result);

    press(Qt::Key_Tab);
    type(QStringLiteral("12"));
    press(Qt::Key_Tab);
    type(QStringLiteral("1"));
    backtab();
    backtab();
    QCOMPARE(focusName(), QStringLiteral("Spin1"));
    type(typed);
    QCOMPARE(form_->Spin1->text(), typed);

    if (byTab) {
        press(Qt::Key_Tab);
        QCOMPARE(form_->Spin1->text(), shown);
    }
    clickCalculate();
    QCOMPARE(form_->Spin1->text(), shown);
    QCOMPARE(form_->Edit1->text(), result);
}

void CalculationTest::typedResultStaysUntilNextPress()
{
    typeDimensions(QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("8"));
    clickCalculate();
    QCOMPARE(form_->Edit1->text(), QStringLiteral("8 BF"));
    // The button, which keeps the focus, tells a screen reader the result it wrote.
    QCOMPARE(form_->Button1->accessibleDescription(), QStringLiteral("8 BF"));

    QTest::mouseClick(form_->Edit1, Qt::LeftButton);
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("hello"));
    QCOMPARE(form_->Edit1->text(), QStringLiteral("hello"));

    // Going once round the window, through every field, leaves it alone.
    for (const char *next : {"Spin1", "Spin2", "Spin3", "Button1"}) {
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QLatin1String(next));
    }
    QCOMPARE(form_->Edit1->text(), QStringLiteral("hello"));

    press(Qt::Key_Space);
    QCOMPARE(form_->Edit1->text(), QStringLiteral("8 BF"));
}

void CalculationTest::repeatedPressRewritesNothing()
{
    QSignalSpy changed(form_->Edit1, &QLineEdit::textChanged);
    typeDimensions(QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("8"));
    clickCalculate();
    QCOMPARE(form_->Edit1->text(), QStringLiteral("8 BF"));
    QCOMPARE(changed.count(), 1);

    // Put the caret at the start of the result: writing the text anew would move it to the end.
    QTest::mouseClick(form_->Edit1, Qt::LeftButton, Qt::NoModifier,
                      QPoint(2, form_->Edit1->height() / 2));
    const int caret = form_->Edit1->cursorPosition();
    QCOMPARE(caret, 0);

    clickCalculate();
    QCOMPARE(form_->Edit1->text(), QStringLiteral("8 BF"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(form_->Edit1->cursorPosition(), caret);
}

// ---------------------------------------------------------------------------------------------
// Errors no handler caught

void CalculationTest::uncaughtError_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("boxShown");
    QTest::addColumn<QString>("boxText");

    // clang-format off
    QTest::newRow("runtime_error")        << Failure::RuntimeError     << "Bad thing" << true  << "Bad thing.";
    QTest::newRow("ends in a full stop")  << Failure::RuntimeError     << "Stop."     << true  << "Stop.";
    QTest::newRow("ends in !")            << Failure::RuntimeError     << "Stop!"     << true  << "Stop!";
    QTest::newRow("not a std::exception") << Failure::NotAStdException << ""          << true  << "Unknown error.";
    QTest::newRow("EAbort")               << Failure::Abort            << ""          << false << "";
    // clang-format on
}

void CalculationTest::uncaughtError()
{
    QFETCH(Failure, failure);
    QFETCH(QString, message);
    QFETCH(bool, boxShown);
    QFETCH(QString, boxText);

    typeDimensions(QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("8"));
    if (QTest::currentTestFailed())
        return;

    // Runs after Button1Click, which the form connected first.
    const QMetaObject::Connection failing =
        connect(form_->Button1, &TButton::OnClick, form_.get(), [failure, message] {
            switch (failure) {
            case Failure::RuntimeError:
                throw std::runtime_error(message.toStdString());
            case Failure::Abort:
                throw EAbort();
            case Failure::NotAStdException:
                throw 42;
            }
        });

    struct SeenBox {
        int count = 0;
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons standardButtons;
        qsizetype buttons = 0;
    } seen;
    // Reads the box and presses its OK button.
    modalbox::forEachShownWhile([this] { clickCalculate(); },
                                [&seen](QMessageBox *box) {
                                    ++seen.count;
                                    seen.title = box->windowTitle();
                                    seen.text = box->text();
                                    seen.icon = box->icon();
                                    seen.standardButtons = box->standardButtons();
                                    seen.buttons = box->buttons().size();
                                    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                                        QTest::mouseClick(ok, Qt::LeftButton);
                                    else
                                        box->reject();
                                });
    disconnect(failing);

    QCOMPARE(seen.count, boxShown ? 1 : 0);
    if (boxShown) {
        QCOMPARE(seen.title, QStringLiteral("Kelvarin"));
        QCOMPARE(seen.text, boxText);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen.buttons, 1);
    }
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!form_->Button1->isDown());
    QCOMPARE(form_->Edit1->text(), QStringLiteral("8 BF")); // from the handler that ran first

    // The program goes on: keys and clicks work and the next calculation is written.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(focusName(), QStringLiteral("Button1"));
    backtab();
    QCOMPARE(focusName(), QStringLiteral("Spin3"));
    type(QStringLiteral("10"));
    clickCalculate();
    QCOMPARE(form_->Edit1->text(), QStringLiteral("10 BF"));
}

// ---------------------------------------------------------------------------------------------
// Regional settings changed while the program runs

void CalculationTest::localeChangeRereadsSeparators()
{
    const core::Separators atStart = platform::formatSettings();
    const bool commaDecimal = atStart.decimal == QLatin1String(",");
    const QByteArray other = commaDecimal ? "en_US.UTF-8" : "de_DE.UTF-8";
    const QString otherResult =
        commaDecimal ? QStringLiteral("83,333.33 BF") : QStringLiteral("83.333,33 BF");

    typeDimensions(QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("100"));
    clickCalculate();
    const QString shown = form_->Edit1->text();
    QCOMPARE(shown, localized(QStringLiteral("83,333.33 BF"), atStart));

    RegionalSettingsRestorer restorer("LC_ALL");
    qputenv("LC_ALL", other);
    // Not read again on every press: only when the application is told of a change.
    clickCalculate();
    QCOMPARE(form_->Edit1->text(), shown);

    QEvent changed(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &changed);
    QCOMPARE(form_->Edit1->text(), shown); // what is shown is not rewritten

    clickCalculate();
    QCOMPARE(form_->Edit1->text(), otherResult);
}

// ---------------------------------------------------------------------------------------------
// A form on a screen where its window font's text is 16 pixels high instead of 13

void CalculationTest::scalingForTallerText()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    if (TForm::TextHeight(font) != 16)
        QSKIP("Liberation Sans at 14 pixels does not measure 16 here");

    // A form laid out for 13-pixel text, whose window font measures 16 pixels.
    struct ScaledForm : TForm {
        explicit ScaledForm(QWidget *parent, const QFont &font) : TForm(parent)
        {
            setProperty("TextHeight", 13);
            setProperty("BorderStyle", QStringLiteral("bsSingle"));
            setFont(font);
            resize(325, 188);
            button = new TButton(this);
            button->setGeometry(24, 144, 273, 25);
            button->setText(QStringLiteral("Calculate Board Foot"));
            edit = new TEdit(this);
            edit->setGeometry(192, 112, 100, 21);
            label = new TLabel(this);
            label->setGeometry(96, 112, 93, 24);
            label->setText(QStringLiteral("Board Foot"));
            label->setProperty("FontHeight", -19);
        }
        TButton *button = nullptr;
        TEdit *edit = nullptr;
        TLabel *label = nullptr;
    };
    struct Font14 : ScaledForm {
        explicit Font14(QWidget *parent = nullptr) : ScaledForm(parent, font14()) {}
        static QFont font14()
        {
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPixelSize(14);
            return font;
        }
    };
    const std::unique_ptr<Font14> form = TForm::Create<Font14>();
    ScaledForm &scaled = *form;
    TButton *button = scaled.button;
    TEdit *edit = scaled.edit;
    TLabel *label = scaled.label;
    QCOMPARE(scaled.logicalDpiY(), 96);

    QCOMPARE(scaled.size(), QSize(400, 231));
    QCOMPARE(scaled.minimumSize(), QSize(400, 231));
    QCOMPARE(scaled.maximumSize(), QSize(400, 231));
    QCOMPARE(button->geometry(), QRect(30, 177, 336, 31));
    // A text box keeps its scaled edges across; its height is its font's text height + 8.
    QCOMPARE(edit->pos(), QPoint(236, 138));
    QCOMPARE(edit->width(), 123);
    QCOMPARE(edit->height(), TForm::TextHeight(edit->font()) + 8);
    // A caption's font scales in whole points: 19 px = 14 pt -> 17 pt = 23 px.
    QCOMPARE(label->pos(), QPoint(118, 138));
    QCOMPARE(label->font().pixelSize(), 23);
    QCOMPARE(label->size(), label->sizeHint());
}

int main(int argc, char **argv)
{
    return windowtest::run<CalculationTest>(argc, argv);
}

#include "calculation_test.moc"
