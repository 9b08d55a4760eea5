// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include "core/boardfoot.h"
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
    Edit1->SetText(core::boardFootResultText(product, platform::formatSettings()));
}
