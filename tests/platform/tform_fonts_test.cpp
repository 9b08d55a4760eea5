// SPDX-License-Identifier: MIT
// A form's font while it is built: the form lends it to the application, so that a line editor
// lays its text out in the font it keeps from the start, and the application gets its own font
// back once the form is built, or has failed to be.

#include "platform/tapplication.h"
#include "platform/tform.h"

#include <QLineEdit>
#include <QTest>

#include <stdexcept>

namespace {

// A form with its font given by character height, as in a description, and a line editor
// built after it. It fails after the editor if asked to.
class FontForm : public TForm {
public:
    explicit FontForm(bool fail, QWidget *parent = nullptr) : TForm(parent)
    {
        QFont font(QStringLiteral("Liberation Sans"));
        setFont(font);
        setProperty("FontHeight", -11);
        applicationFontWhileBuilt = QApplication::font();
        edit = new QLineEdit(this);
        if (fail)
            throw std::runtime_error("Form failed");
    }
    QFont applicationFontWhileBuilt;
    QLineEdit *edit = nullptr;
};

struct BuiltForm : FontForm {
    explicit BuiltForm(QWidget *parent = nullptr) : FontForm(false, parent) {}
};
struct FailingForm : FontForm {
    explicit FailingForm(QWidget *parent = nullptr) : FontForm(true, parent) {}
};

} // namespace

class TFormFontsTest : public QObject {
    Q_OBJECT

private slots:
    void builtFormGivesTheApplicationItsFontBack();
    void failedFormGivesTheApplicationItsFontBack();
};

void TFormFontsTest::builtFormGivesTheApplicationItsFontBack()
{
    const QFont before = QApplication::font();
    const std::unique_ptr<BuiltForm> form = TForm::Create<BuiltForm>();

    QCOMPARE(form->applicationFontWhileBuilt, form->font());
    QCOMPARE(form->font().pixelSize(), 11);
    QCOMPARE(QApplication::font(), before);
    QVERIFY(QApplication::font() != form->font());
    // The editor keeps the form's font, and so does one built after the form.
    QCOMPARE(form->edit->font(), form->font());
    QCOMPARE(QFontInfo(form->edit->font()).pixelSize(), 11);
    auto *later = new QLineEdit(form.get());
    QCOMPARE(later->font(), form->font());
    // A form built afterwards lends its font again and gives it back again.
    const std::unique_ptr<BuiltForm> second = TForm::Create<BuiltForm>();
    QCOMPARE(second->applicationFontWhileBuilt, second->font());
    QCOMPARE(QApplication::font(), before);
}

void TFormFontsTest::failedFormGivesTheApplicationItsFontBack()
{
    const QFont before = QApplication::font();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, TForm::Create<FailingForm>());
    QCOMPARE(QApplication::font(), before);
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TFormFontsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tform_fonts_test.moc"
