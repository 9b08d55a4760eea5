// SPDX-License-Identifier: MIT
#pragma once

#include "platform/tform.h"
#include "ui_Unit1.h"

// The calculator window. Its controls and their settings come from Unit1.ui.
class TForm1 : public TForm, public Ui::TForm1 {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);

public slots:
    // Button1's OnClick: writes thickness x width x length / 12, in board feet, into Edit1, and
    // makes it heard by a screen reader.
    void Button1Click();
};

extern TForm1 *Form1;
