// The calculator window driven by real key and mouse events: its layout, the focus and keys,
// the calculation, the box for uncaught errors, the regional separators, and the scaling of a
// form whose window font is taller than designed.

#include "Unit1.h"
#include "field/tintspinedit.h"
#include "platform/regionalsettings.h"
#include "platform/tapplication.h"
#include "platform/tcontrols.h"
#include "platform/tform.h"
#include "workedexamples.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFontInfo>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// A separator this run must see, from an environment variable holding its code point in hex,
// or "none" for no separator at all. Empty when the variable is not set.
std::optional<QString> expectedSeparator(const char *variable)
{
    // A variable that is not set means the run names no expectation, which the caller turns into a
    // skipped test rather than a failure.
    if (!qEnvironmentVariableIsSet(variable))
        return std::nullopt;
    const QString value = qEnvironmentVariable(variable).trimmed();
    // "none" is the one way to ask for an empty separator; it becomes an empty string, which is
    // not the same as the nullopt of an unset variable.
    if (value == QLatin1String("none"))
        return QString();
    bool ok = false;
    // Read as hex, so "2E" gives U+002E. Zero is refused along with unparsable text, because an
    // empty separator is spelt "none".
    const char32_t code = value.toUInt(&ok, 16);
    if (!ok || code == 0)
        qFatal("%s must be a hex code point or \"none\", not \"%s\"", variable, qPrintable(value));
    // The one code point becomes a QString, which takes two UTF-16 units if the code point lies
    // above U+FFFF.
    return QString::fromUcs4(&code, 1);
}

// Spells each character as its code point, so a failed comparison of separators shows which
// characters differ even when they print as blanks.
QString codePoints(const QString &text)
{
    QStringList points;
    for (const char32_t c : text.toUcs4())
        points << QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0')).toUpper();
    // An empty text gives "(none)", so an expected empty separator and an empty one that was read
    // compare equal.
    return points.isEmpty() ? QStringLiteral("(none)") : points.join(QLatin1Char(' '));
}

// A result text written with "." and "," turned into the given separators.
QString localized(const QString &english, const core::Separators &separators)
{
    // Walks the English text one character at a time. Each "." becomes the decimal separator and
    // each "," the group separator, either of which may be empty or longer than one character.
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

QString focusName()
{
    // Returns the focused widget's object name. This is what the focus tests compare with the
    // names in their data rows.
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(no focus)");
}

// Key presses go where a user's would: to the widget with the keyboard focus.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // QVERIFY2 here returns only from this helper, so a caller that must stop after a failure
    // checks QTest::currentTestFailed itself.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus, "no widget has the keyboard focus");
    QTest::keyClick(focus, Qt::Key(key), modifiers);
}

void type(const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus, "no widget has the keyboard focus");
    // Types the text key by key into the focused widget, so the field's own validation sees every
    // character.
    QTest::keyClicks(focus, text);
}

void backtab()
{
    // Qt reports Shift+Tab as Key_Backtab with Shift held, so both are sent together.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
}

// Restores an environment variable and tells the application its regional settings changed.
class RegionalSettingsRestorer {
public:
    // Records at construction whether the variable was set and what it held, before the test
    // changes it.
    explicit RegionalSettingsRestorer(const char *variable)
        : variable_(variable), wasSet_(qEnvironmentVariableIsSet(variable)),
          value_(qgetenv(variable))
    {
    }
    ~RegionalSettingsRestorer()
    {
        // Puts the variable back as it was, or removes it if it was not set before.
        if (wasSet_)
            qputenv(variable_, value_);
        else
            qunsetenv(variable_);
        // Sends the LocaleChange event synchronously, so the application reads the separators
        // again before the next test starts.
        QEvent changed(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &changed);
    }
    // Copying is deleted so that only one object restores the variable and sends the event.
    RegionalSettingsRestorer(const RegionalSettingsRestorer &) = delete;
    RegionalSettingsRestorer &operator=(const RegionalSettingsRestorer &) = delete;

private:
    const char *variable_;
    bool wasSet_;
    QByteArray value_;
};

// Each value picks what the extra click handler in uncaughtError throws.
enum class Failure { RuntimeError, Abort, NotAStdException };

} // namespace

// QtTest calls init before each test function and cleanup after it, so every test starts with a
// newly created and activated window.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void regionalSeparators();

    void designedLayout();
    void controlGeometry_data();
    void controlGeometry();
    void captionsStayClearOfEachOther();
    void initialTexts();

    void focusOnActivation();
    void tabOrder_data();
    void tabOrder();
    void arrowKeysOnButton_data();
    void arrowKeysOnButton();
    void labelsNeverTakeFocus();

    void calculation_data();
    void calculation();
    void leavingAFieldCommitsIt_data();
    void leavingAFieldCommitsIt();
    void keysOnControls_data();
    void keysOnControls();
    void typedResultStaysUntilNextPress();
    void repeatedPressRewritesNothing();

    void uncaughtError_data();
    void uncaughtError();

    void localeChangeRereadsSeparators();

    void scalingForTallerText();

    void accessibleControls_data();
    void accessibleControls();

private:
    // Types the three dimensions into the fields of a freshly activated window, moving on by Tab.
    void typeDimensions(const QString &thickness, const QString &width, const QString &length);
    // The click lands at the centre of the button. The button then takes the focus, and
    // calculation checks that it does.
    void clickCalculate() { QTest::mouseClick(form_->Button1, Qt::LeftButton); }

    std::unique_ptr<TForm1> form_;
};

void WindowTest::init()
{
    // A new form for each test, so no text or focus carries over from the one before.
    form_ = TForm::Create<TForm1>();
    form_->show();
    // The window must be active before keys are sent, because press() and type() send them to the
    // focused widget.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void WindowTest::cleanup()
{
    // Destroys the form before the next init creates its replacement.
    form_.reset();
}

void WindowTest::typeDimensions(const QString &thickness, const QString &width,
                                const QString &length)
{
    // Every caller relies on Spin1 having the focus with its text selected, which is the state the
    // activation leaves. Tab then moves through Spin2 and Spin3.
    QCOMPARE(focusName(), QStringLiteral("Spin1"));
    type(thickness);
    press(Qt::Key_Tab);
    type(width);
    press(Qt::Key_Tab);
    type(length);
}

// ---------------------------------------------------------------------------------------------
// Regional separators of this run

// Each CTest run names the separators its locale must give, so a wrong lookup of the locale
// cannot pass by producing separators the calculation test then merely agrees with.
void WindowTest::regionalSeparators()
{
    // Both variables are read before anything is checked. If either one is missing, the whole test
    // is skipped.
    const std::optional<QString> decimal = expectedSeparator("KV_EXPECT_DECIMAL");
    const std::optional<QString> group = expectedSeparator("KV_EXPECT_GROUP");
    if (!decimal || !group)
        QSKIP("KV_EXPECT_DECIMAL and KV_EXPECT_GROUP are not set for this run");

    // Read afresh from the environment and compared as code points, so a mismatch shows which
    // characters differ.
    const core::Separators read = platform::readRegionalSeparators();
    QCOMPARE(codePoints(read.decimal), codePoints(*decimal));
    QCOMPARE(codePoints(read.group), codePoints(*group));
    // The ones in force were read at start-up from the same settings.
    QCOMPARE(codePoints(platform::formatSettings().decimal), codePoints(*decimal));
    QCOMPARE(codePoints(platform::formatSettings().group), codePoints(*group));
}

// ---------------------------------------------------------------------------------------------
// Layout

void WindowTest::designedLayout()
{
    // The layout below holds at the designed text height only.
    QCOMPARE(QFontInfo(form_->font()).family(), QStringLiteral("Liberation Sans"));
    // An 11 px window font with a 13 px text height is the designed case, where the scale ratio r
    // is 1.
    QCOMPARE(form_->font().pixelSize(), 11);
    QCOMPARE(TForm::TextHeight(form_->font()), 13);

    QCOMPARE(form_->windowTitle(), QStringLiteral("Kelvarin"));
    // The client size and both limits are all 325×188, so the window is held at one size.
    QCOMPARE(form_->size(), QSize(325, 188));
    QCOMPARE(form_->minimumSize(), QSize(325, 188));
    QCOMPARE(form_->maximumSize(), QSize(325, 188));
    // The position on the screen is checked unscaled.
    QCOMPARE(form_->pos(), QPoint(519, 129));
}

void WindowTest::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    // Captions are sized to their text, so only their left and top come from the design.
    QTest::addColumn<bool>("caption"); // sized to its caption: only left and top are kept

    QTest::newRow("Spin1") << "Spin1" << QRect(192, 32, 100, 21) << false;
    QTest::newRow("Spin2") << "Spin2" << QRect(192, 56, 100, 21) << false;
    QTest::newRow("Spin3") << "Spin3" << QRect(192, 80, 100, 21) << false;
    QTest::newRow("Edit1") << "Edit1" << QRect(192, 112, 100, 21) << false;
    QTest::newRow("Button1") << "Button1" << QRect(24, 144, 273, 25) << false;
    QTest::newRow("Label4") << "Label4" << QRect(16, 32, 163, 24) << true;
    QTest::newRow("Label2") << "Label2" << QRect(56, 56, 129, 24) << true;
    QTest::newRow("Label1") << "Label1" << QRect(72, 80, 113, 24) << true;
    QTest::newRow("Label3") << "Label3" << QRect(96, 112, 93, 24) << true;
}

void WindowTest::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(bool, caption);

    auto *control = form_->findChild<QWidget *>(name);
    QVERIFY(control);
    // Boxes and the button keep their designed rectangle exactly and use the 11 px window font.
    if (!caption) {
        QCOMPARE(control->geometry(), designed);
        QCOMPARE(control->font().pixelSize(), 11);
        return;
    }
    QCOMPARE(control->pos(), designed.topLeft());
    // Captions have their own 19 px font, so their width depends on the font found.
    QCOMPARE(control->font().pixelSize(), 19);
    QCOMPARE(control->size(), control->sizeHint());
    // The caption may differ from the designed width by up to 6 px, to allow for differences in
    // font metrics.
    QVERIFY2(std::abs(control->width() - designed.width()) <= 6,
             qPrintable(QStringLiteral("caption width %1, designed %2")
                            .arg(control->width())
                            .arg(designed.width())));
}

void WindowTest::captionsStayClearOfEachOther()
{
    // The client area in the form's own coordinates, used to check that every control lies wholly
    // inside it.
    const QRect client(QPoint(0, 0), form_->size());
    const QList<QWidget *> controls = form_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Nine controls: three fields, the result box, the button and four captions, as in
    // controlGeometry_data.
    QCOMPARE(controls.size(), 9);
    for (const QWidget *control : controls) {
        QVERIFY2(client.contains(control->geometry()), qPrintable(control->objectName()));
        // 192 is the left edge of the column of fields, so no caption may reach past it.
        if (qobject_cast<const TLabel *>(control))
            QVERIFY2(control->x() + control->width() <= 192,
                     qPrintable(control->objectName() + QStringLiteral(" runs under a field")));
        // Every pair of controls is checked in both orders. Any overlap fails and the message
        // names the two controls.
        for (const QWidget *other : controls)
            if (other != control)
                QVERIFY2(!control->geometry().intersects(other->geometry()),
                         qPrintable(control->objectName() + QStringLiteral(" overlaps ") +
                                    other->objectName()));
    }
}

void WindowTest::initialTexts()
{
    QCOMPARE(form_->Label4->text(), QStringLiteral("Thickness in nches"));
    QCOMPARE(form_->Label2->text(), QStringLiteral("Width in inches"));
    QCOMPARE(form_->Label1->text(), QStringLiteral("Length in feet"));
    QCOMPARE(form_->Label3->text(), QStringLiteral("Board Foot"));
    QCOMPARE(form_->Button1->text(), QStringLiteral("Calculate Board Foot"));
    QCOMPARE(form_->Spin1->text(), QStringLiteral("0"));
    QCOMPARE(form_->Spin2->text(), QStringLiteral("0"));
    QCOMPARE(form_->Spin3->text(), QStringLiteral("0"));
    QCOMPARE(form_->Edit1->text(), QString());
}

// ---------------------------------------------------------------------------------------------
// Focus

void WindowTest::focusOnActivation()
{
    QCOMPARE(focusName(), QStringLiteral("Spin1"));
    // The starting "0" is selected, so the first digit typed replaces it instead of being added to
    // it.
    QCOMPARE(form_->Spin1->editor().selectedText(), QStringLiteral("0"));
}

void WindowTest::tabOrder_data()
{
    QTest::addColumn<bool>("backward");
    QTest::addColumn<QStringList>("visits");

    // Six presses go once round the cycle Spin1, Spin2, Spin3, Button1, Edit1 and back to Spin2,
    // which shows that the order wraps.
    QTest::newRow("Tab") << false
                         << QStringList{"Spin2", "Spin3", "Button1", "Edit1", "Spin1", "Spin2"};
    QTest::newRow("Shift+Tab") << true << QStringList{"Edit1", "Button1", "Spin3",
                                                      "Spin2", "Spin1",   "Edit1"};
}

void WindowTest::tabOrder()
{
    QFETCH(bool, backward);
    QFETCH(QStringList, visits);

    QCOMPARE(focusName(), QStringLiteral("Spin1"));
    for (const QString &expected : visits) {
        // Shift+Tab walks the same cycle in reverse, starting from Edit1.
        if (backward)
            backtab();
        else
            press(Qt::Key_Tab);
        QCOMPARE(focusName(), expected);
    }
}

void WindowTest::arrowKeysOnButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("goesTo");

    // Left and Up go to the control before the button in tab order, and Right and Down to the one
    // after it.
    QTest::newRow("Left") << int(Qt::Key_Left) << "Spin3";
    QTest::newRow("Up") << int(Qt::Key_Up) << "Spin3";
    QTest::newRow("Right") << int(Qt::Key_Right) << "Edit1";
    QTest::newRow("Down") << int(Qt::Key_Down) << "Edit1";
}

void WindowTest::arrowKeysOnButton()
{
    QFETCH(int, key);
    QFETCH(QString, goesTo);

    // Three Tabs from Spin1 reach Button1.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("Button1"));
    press(key);
    QCOMPARE(focusName(), goesTo);
    // An arrow key only moves the focus. The result box stays empty, so the button was not
    // clicked.
    QCOMPARE(form_->Edit1->text(), QString()); // moving on is not a press
}

void WindowTest::labelsNeverTakeFocus()
{
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("Spin2"));
    // Each caption refuses focus both by policy and when clicked: Spin2 keeps the focus
    // throughout.
    for (QLabel *label : {form_->Label1, form_->Label2, form_->Label3, form_->Label4}) {
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(focusName(), QStringLiteral("Spin2"));
    }
}

// ---------------------------------------------------------------------------------------------
// The calculation

void WindowTest::calculation_data()
{
    QTest::addColumn<QString>("thickness");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("english"); // the result with "." and ","

    // One row for each worked example. Examples that the fields cannot hold are skipped, and each
    // row is named by its three dimensions, such as "2x6x8".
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

void WindowTest::calculation()
{
    QFETCH(QString, thickness);
    QFETCH(QString, width);
    QFETCH(QString, length);
    QFETCH(QString, english);

    typeDimensions(thickness, width, length);
    // A failed check inside typeDimensions returns only from that helper, so the test stops here
    // instead of clicking with wrong input.
    if (QTest::currentTestFailed())
        return;
    clickCalculate();
    // The expected text is the English result with the separators read now, so "83,333.33" becomes
    // "83.333,33" under a German locale.
    QCOMPARE(form_->Edit1->text(), localized(english, platform::readRegionalSeparators()));
    // The click moves the focus to the button, and it stays there after the calculation.
    QCOMPARE(focusName(), QStringLiteral("Button1"));
}

void WindowTest::leavingAFieldCommitsIt_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byTab"); // else by clicking the button while the field has the focus
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("result"); // thickness x 12 x 1

    // 150 is above the field's maximum of 100, which accessibleControls also checks, so the field
    // shows 100. The result is 100 × 12 × 1 ÷ 12 = 100.
    QTest::newRow("150, button clicked") << "150" << false << "100"
                                         << "100 BF";
    QTest::newRow("150, Tab") << "150" << true << "100"
                              << "100 BF";
    // A negative thickness is committed as 0. The result column then holds only the unit.
    QTest::newRow("-5, button clicked") << "-5" << false << "0"
                                        << " BF";
    QTest::newRow("-5, Tab") << "-5" << true << "0"
                             << " BF";
}

void WindowTest::leavingAFieldCommitsIt()
{
    QFETCH(QString, typed);
    QFETCH(bool, byTab);
    QFETCH(QString, shown);
    QFETCH(QString, result);

    // Fills in width 12 and length 1, then goes back two fields to thickness.
    press(Qt::Key_Tab);
    type(QStringLiteral("12"));
    press(Qt::Key_Tab);
    type(QStringLiteral("1"));
    backtab();
    backtab();
    QCOMPARE(focusName(), QStringLiteral("Spin1"));
    type(typed);
    // Until the field is left, the typed text stays as it is, even when it is out of range.
    QCOMPARE(form_->Spin1->text(), typed);

    // Tab commits the value before the click. Without Tab, the click itself takes the focus from
    // the field and commits it.
    if (byTab) {
        press(Qt::Key_Tab);
        QCOMPARE(form_->Spin1->text(), shown);
    }
    clickCalculate();
    QCOMPARE(form_->Spin1->text(), shown);
    QCOMPARE(form_->Edit1->text(), result);
}

void WindowTest::keysOnControls_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<bool>("calculates");

    // Only Return, keypad Enter and Space on the focused button click it. Keys in the fields or
    // the result box never start a calculation.
    QTest::newRow("Return on the button") << "Button1" << int(Qt::Key_Return) << false << true;
    QTest::newRow("keypad Enter on the button") << "Button1" << int(Qt::Key_Enter) << true << true;
    QTest::newRow("Space on the button") << "Button1" << int(Qt::Key_Space) << false << true;
    QTest::newRow("Escape on the button") << "Button1" << int(Qt::Key_Escape) << false << false;
    QTest::newRow("Return in a field") << "Spin1" << int(Qt::Key_Return) << false << false;
    QTest::newRow("keypad Enter in a field") << "Spin3" << int(Qt::Key_Enter) << true << false;
    QTest::newRow("Escape in a field") << "Spin2" << int(Qt::Key_Escape) << false << false;
    QTest::newRow("Return in the result box") << "Edit1" << int(Qt::Key_Return) << false << false;
    QTest::newRow("Escape in the result box") << "Edit1" << int(Qt::Key_Escape) << false << false;
}

void WindowTest::keysOnControls()
{
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(bool, calculates);

    typeDimensions(QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("8"));
    // Writing "typed" into the result box shows whether a calculation replaced it: 2 × 6 × 8 ÷ 12
    // gives "8 BF".
    QTest::mouseClick(form_->Edit1, Qt::LeftButton);
    QCOMPARE(focusName(), QStringLiteral("Edit1"));
    type(QStringLiteral("typed"));
    QCOMPARE(form_->Edit1->text(), QStringLiteral("typed"));

    auto *widget = form_->findChild<QWidget *>(target);
    QVERIFY(widget);
    // Focus is given directly, not by Tab or by click, so that reaching the target does not commit
    // or click anything.
    widget->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusName(), target);

    // The spy counts clicks on the button, which is how the table's "calculates" column is
    // checked.
    QSignalSpy clicked(form_->Button1, &QAbstractButton::clicked);
    press(key, keypad ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(clicked.count(), calculates ? 1 : 0);
    QCOMPARE(form_->Edit1->text(), calculates ? QStringLiteral("8 BF") : QStringLiteral("typed"));
    QCOMPARE(form_->Spin1->text(), QStringLiteral("2"));
    QCOMPARE(form_->Spin2->text(), QStringLiteral("6"));
    QCOMPARE(form_->Spin3->text(), QStringLiteral("8"));
    // No key in the table moves the focus or changes any field.
    QCOMPARE(focusName(), target);
}

void WindowTest::typedResultStaysUntilNextPress()
{
    typeDimensions(QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("8"));
    clickCalculate();
    QCOMPARE(form_->Edit1->text(), QStringLiteral("8 BF"));

    QTest::mouseClick(form_->Edit1, Qt::LeftButton);
    // Ctrl+A selects the whole result, so "hello" replaces it.
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("hello"));
    QCOMPARE(form_->Edit1->text(), QStringLiteral("hello"));

    // Going once round the window, through every field, leaves it alone.
    for (const char *next : {"Spin1", "Spin2", "Spin3", "Button1"}) {
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QLatin1String(next));
    }
    QCOMPARE(form_->Edit1->text(), QStringLiteral("hello"));

    // Space on the button calculates again and writes over "hello".
    press(Qt::Key_Space);
    QCOMPARE(form_->Edit1->text(), QStringLiteral("8 BF"));
}

void WindowTest::repeatedPressRewritesNothing()
{
    // The spy is made before the first calculation, so its count covers every write to the result
    // box.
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
    // The same result is not written again: no textChanged signal is sent and the caret stays
    // where it was.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(form_->Edit1->cursorPosition(), caret);
}

// ---------------------------------------------------------------------------------------------
// Errors no handler caught

void WindowTest::uncaughtError_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("boxShown");
    QTest::addColumn<QString>("boxText");

    // A message gets a full stop unless it already ends in "." or "!". An exception that is not a
    // std::exception shows a fixed text, and EAbort shows no box at all.
    QTest::newRow("runtime_error") << Failure::RuntimeError << "Bad thing" << true << "Bad thing.";
    QTest::newRow("ends in a full stop") << Failure::RuntimeError << "Stop." << true << "Stop.";
    QTest::newRow("ends in !") << Failure::RuntimeError << "Stop!" << true << "Stop!";
    QTest::newRow("not a std::exception")
        << Failure::NotAStdException << "" << true << "Unknown error.";
    QTest::newRow("EAbort") << Failure::Abort << "" << false << "";
}

void WindowTest::uncaughtError()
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
        connect(form_->Button1, &QAbstractButton::clicked, form_.get(), [failure, message] {
            switch (failure) {
            case Failure::RuntimeError:
                throw std::runtime_error(message.toStdString());
            case Failure::Abort:
                throw EAbort();
            case Failure::NotAStdException:
                throw 42;
            }
        });

    // Records what the box showed. The count shows whether a box appeared, and how many times.
    struct SeenBox {
        int count = 0;
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons standardButtons;
        qsizetype buttons = 0;
    } seen;
    // Polls from inside the box's own event loop, reads the box and presses its OK button.
    QTimer closer;
    // With an interval of 0, the timer fires whenever the event loop is idle, including the loop
    // the modal box runs while clickCalculate waits for it.
    closer.setInterval(0);
    connect(&closer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Ticks before the box appears, or after it has gone, do nothing.
        if (!box || !box->isVisible())
            return;
        ++seen.count;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.standardButtons = box->standardButtons();
        seen.buttons = box->buttons().size();
        // Presses OK as a user would. If the box has no OK button, it is rejected so the test
        // cannot hang.
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->reject();
    });
    closer.start();
    clickCalculate();
    // Stopped as soon as the click returns, which happens only after any box has closed.
    closer.stop();
    // Disconnected so that the click later in this test runs only the form's own handler.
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
    // The exception cut the click short, and the button must not be left drawn as pressed.
    QVERIFY(!form_->Button1->isDown());
    // 2 × 6 × 8 ÷ 12 = 8, written by the form's handler before the throwing one ran.
    QCOMPARE(form_->Edit1->text(), QStringLiteral("8 BF")); // from the handler that ran first

    // The program goes on: keys and clicks work and the next calculation is written.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(focusName(), QStringLiteral("Button1"));
    backtab();
    QCOMPARE(focusName(), QStringLiteral("Spin3"));
    // Spin3's text is selected when Shift+Tab reaches it, so "10" replaces "8": 2 × 6 × 10 ÷ 12 =
    // 10.
    type(QStringLiteral("10"));
    clickCalculate();
    QCOMPARE(form_->Edit1->text(), QStringLiteral("10 BF"));
}

// ---------------------------------------------------------------------------------------------
// Regional settings changed while the program runs

void WindowTest::localeChangeRereadsSeparators()
{
    // These are the separators the program read at start-up.
    const core::Separators atStart = platform::formatSettings();
    const bool commaDecimal = atStart.decimal == QLatin1String(",");
    // Picks the locale whose decimal separator differs from the one in force: en_US uses "." and
    // ",", de_DE uses "," and ".".
    const QByteArray other = commaDecimal ? "en_US.UTF-8" : "de_DE.UTF-8";
    const QString otherResult =
        commaDecimal ? QStringLiteral("83,333.33 BF") : QStringLiteral("83.333,33 BF");

    typeDimensions(QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("100"));
    clickCalculate();
    const QString shown = form_->Edit1->text();
    QCOMPARE(shown, localized(QStringLiteral("83,333.33 BF"), atStart));

    // Made before LC_ALL changes, so the destructor restores it and the separators even when a
    // check below returns early.
    RegionalSettingsRestorer restorer("LC_ALL");
    qputenv("LC_ALL", other);
    // Not read again on every press: only when the application is told of a change.
    clickCalculate();
    // The new locale is not yet known to the application, so the press writes the same text.
    QCOMPARE(form_->Edit1->text(), shown);

    QEvent changed(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &changed);
    QCOMPARE(form_->Edit1->text(), shown); // what is shown is not rewritten

    clickCalculate();
    // After the change event, the next press uses the other locale's separators.
    QCOMPARE(form_->Edit1->text(), otherResult);
}

// ---------------------------------------------------------------------------------------------
// A form on a screen where its window font's text is 16 pixels high instead of 13

void WindowTest::scalingForTallerText()
{
    // The expected numbers below hold only when this font measures 16 px here. On other font
    // setups the test is skipped.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    if (TForm::TextHeight(font) != 16)
        QSKIP("Liberation Sans at 14 pixels does not measure 16 here");

    // A form laid out for 13-pixel text, whose window font measures 16 pixels.
    struct ScaledForm : TForm {
        explicit ScaledForm(QWidget *parent, const QFont &font) : TForm(parent)
        {
            // The form is designed for 13 px text, so r = 16 ÷ 13. With bsSingle the window is
            // held at one size, as the minimum and maximum checks show.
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
            // The caption's designed font height, the 19 px that the caption check below traces.
            label->setProperty("FontHeight", -19);
        }
        TButton *button = nullptr;
        TEdit *edit = nullptr;
        TLabel *label = nullptr;
    };
    struct Font14 : ScaledForm {
        explicit Font14(QWidget *parent = nullptr) : ScaledForm(parent, font14()) {}
        // Static, because the font must be built before the ScaledForm constructor runs.
        static QFont font14()
        {
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPixelSize(14);
            return font;
        }
    };
    // The checks below are made on the form that Create returns.
    const std::unique_ptr<Font14> form = TForm::Create<Font14>();
    ScaledForm &scaled = *form;
    TButton *button = scaled.button;
    TEdit *edit = scaled.edit;
    TLabel *label = scaled.label;
    // The screen is at 96 ppi, so the scaling comes from the text height alone.
    QCOMPARE(scaled.logicalDpiY(), 96);

    // 325 × 16 ÷ 13 = 400, and 188 × 16 ÷ 13 ≈ 231.4, which gives 231.
    QCOMPARE(scaled.size(), QSize(400, 231));
    QCOMPARE(scaled.minimumSize(), QSize(400, 231));
    QCOMPARE(scaled.maximumSize(), QSize(400, 231));
    // 24 → 29.5 → 30, 144 → 177.2 → 177, 273 → 336, and 25 → 30.8 → 31.
    QCOMPARE(button->geometry(), QRect(30, 177, 336, 31));
    // A text box keeps its scaled edges across; its height follows its font.
    QCOMPARE(edit->pos(), QPoint(236, 138));
    // 100 × 16 ÷ 13 ≈ 123.1 gives 123, and 192 → 236.3 → 236 gives its left edge.
    QCOMPARE(edit->width(), 123);
    QCOMPARE(edit->height(), edit->sizeHint().height());
    // A caption's font scales in whole points: 19 px = 14 pt -> 17 pt = 23 px.
    QCOMPARE(label->pos(), QPoint(118, 138));
    QCOMPARE(label->font().pixelSize(), 23);
    QCOMPARE(label->size(), label->sizeHint());
}

// What a screen reader finds: each box named by the caption beside it, the button by its
// caption, the fields with their value; the window itself is an application window.
void WindowTest::accessibleControls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("hasValue");

    // The spin fields report a value, but the result box and the button do not.
    QTest::newRow("Spin1") << "Spin1"
                           << "Thickness in nches" << int(QAccessible::SpinBox) << true;
    QTest::newRow("Spin2") << "Spin2"
                           << "Width in inches" << int(QAccessible::SpinBox) << true;
    QTest::newRow("Spin3") << "Spin3"
                           << "Length in feet" << int(QAccessible::SpinBox) << true;
    QTest::newRow("Edit1") << "Edit1"
                           << "Board Foot" << int(QAccessible::EditableText) << false;
    QTest::newRow("Button1") << "Button1"
                             << "Calculate Board Foot" << int(QAccessible::Button) << false;
    // The window is looked up by its object name "TForm1", and its accessible name is the
    // application title.
    QTest::newRow("window") << "TForm1"
                            << "Kelvarin" << int(QAccessible::Window) << false;
}

void WindowTest::accessibleControls()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(bool, hasValue);

    // The window itself is not its own child, so it is matched by name before findChild is tried.
    QWidget *widget =
        control == form_->objectName() ? form_.get() : form_->findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(int(iface->role()), role);
    // No mnemonic marker is left in any accessible name.
    QVERIFY(!iface->text(QAccessible::Name).contains(QLatin1Char('&')));
    QCOMPARE(iface->valueInterface() != nullptr, hasValue);
    if (hasValue) {
        // The cast holds only because hasValue is true for the three spin fields alone.
        auto *spin = static_cast<TIntSpinEdit *>(widget);
        spin->setText(QStringLiteral("42"));
        QCOMPARE(iface->valueInterface()->currentValue().toInt(), 42);
        QCOMPARE(iface->textInterface()->text(0, -1), QStringLiteral("42"));
        // The maximum of 100 is the same limit that makes 150 commit as 100 in
        // leavingAFieldCommitsIt.
        QCOMPARE(iface->valueInterface()->maximumValue().toInt(), 100);
        iface->valueInterface()->setCurrentValue(7);
        QCOMPARE(spin->text(), QStringLiteral("7"));
        // Editing through assistive technology follows the field's rules: whole or nothing.
        iface->editableTextInterface()->replaceText(0, 1, QStringLiteral("1a"));
        QCOMPARE(spin->text(), QStringLiteral("7"));
        iface->editableTextInterface()->replaceText(0, 1, QStringLiteral("12"));
        QCOMPARE(spin->text(), QStringLiteral("12"));
    }
}

int main(int argc, char **argv)
{
    // The application object is made before any widget, and its title is what the window and the
    // error box are expected to show.
    TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Kelvarin"));
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
