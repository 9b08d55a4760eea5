// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The standard controls a form is built from.

// A caption. Never takes the focus; sizes itself to its caption when its form is loaded.
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget *parent = nullptr);
};

// A push button. Pressed by a click, or by Space or Enter while it has the focus, and drawn as
// the default button while it has the focus. The arrow keys move the focus on from it. Drawn as
// the classic push button, like the sunken boxes beside it.
class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget *parent = nullptr);

signals:
    // The button was pressed: the event a form's description wires its handler to. An error
    // that a handler raises ends the press and goes to the application's handling of uncaught
    // errors (it never unwinds through Qt's click).
    void OnClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// A one-line text box the user may type in.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent = nullptr);

    // Replaces the text, shown from its first character with the caret before it; assigning the
    // text already shown changes nothing (caret and selection included).
    void SetText(const QString &text);

    // Where the character at `position` (0..the text's length) is drawn, in the box's
    // coordinates; at the end, the caret's one-pixel column.
    QRect characterRect(int position) const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
