// SPDX-License-Identifier: MIT
// kelvarin_bare_window: the toolkit's floor for the start-up benchmark. A bare Qt Widgets window
// with the same nine standard controls as Kelvarin's, at the same place and size, in the same
// tab order, and nothing else: Qt's own classes, no icon, the default font, no scaling.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

namespace {

QSpinBox *spinBox(QWidget *parent, int top)
{
    auto *spin = new QSpinBox(parent);
    spin->setRange(0, 100);
    spin->setGeometry(192, top, 100, 21);
    return spin;
}

void label(QWidget *parent, const char *text, int left, int top, int width)
{
    auto *caption = new QLabel(QString::fromLatin1(text), parent);
    caption->setGeometry(left, top, width, 24);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    label(&window, "Thickness in nches", 16, 32, 163);
    label(&window, "Width in inches", 56, 56, 129);
    label(&window, "Length in feet", 72, 80, 113);
    label(&window, "Board Foot", 96, 112, 93);
    // Created in the tab order: the three fields, the button, the result box.
    spinBox(&window, 32);
    spinBox(&window, 56);
    spinBox(&window, 80);
    auto *button = new QPushButton(QStringLiteral("Calculate Board Foot"), &window);
    button->setGeometry(24, 144, 273, 25);
    auto *edit = new QLineEdit(&window);
    edit->setGeometry(192, 112, 100, 21);
    window.setFixedSize(325, 188);
    window.move(519, 129); // the frame's top-left corner, as Kelvarin's
    window.show();
    return application.exec();
}
