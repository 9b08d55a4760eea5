// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include "core/boardfoot.h"
#include "platform/accessibility.h"
#include "platform/regionalsettings.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent) : TForm(parent)
{
    setupUi(this);
}

void TForm1::Button1Click()
{
    const auto thickness = Spin1->Value();
    const auto width = Spin2->Value();
    const auto length = Spin3->Value();
    const auto product = core::boardFootProduct(thickness, width, length);
    const QString result = core::boardFootResultText(product, platform::formatSettings());
    Edit1->SetText(result);
    // The focus stays on the button, and a screen reader reads out changes of what has the
    // focus, not of the result box: the button tells the result too.
    platform::announce(Button1, result);
}
