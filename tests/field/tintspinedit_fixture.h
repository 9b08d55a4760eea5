// SPDX-License-Identifier: MIT
#pragma once

// One dimension field on a bare window, shared by the field's widget tests: the window, the
// points of the spin button, drops, and the per-test set-up.

#include "field/tintspinedit.h"
#include "fieldtestsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace fieldtest {

// A window holding one field and a button to take the focus away from it.
class Host : public QWidget {
public:
    Host()
    {
        field = new TestSpinEdit(this);
        field->setGeometry(10, 10, 100, 21);
        other = new QPushButton(QStringLiteral("Other"), this);
        other->setGeometry(10, 40, 100, 25);
        resize(200, 80);
    }
    TestSpinEdit *field;
    QPushButton *other;
};

// A pixel of the spin button counted from its top-left corner; a negative offset counts from the
// right or bottom edge instead (-1 is the last column or row).
inline QPoint inButton(const QRect &button, int dx, int dy)
{
    return {dx >= 0 ? button.left() + dx : button.right() + 1 + dx,
            dy >= 0 ? button.top() + dy : button.bottom() + 1 + dy};
}

// Drags text over the field and drops it at `at`.
inline void dropText(QWidget *field, const QString &text, const QPoint &at)
{
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
}

inline void setClipboard(const QString &text)
{
    if (text.isEmpty())
        QGuiApplication::clipboard()->clear();
    else
        QGuiApplication::clipboard()->setText(text);
}

// A fresh, active window for every test: a test class derives from this next to QObject and
// calls showHost() from its init() and closeHost() from its cleanup().
class FieldFixture {
protected:
    void showHost()
    {
        host_ = std::make_unique<Host>();
        field_ = host_->field;
        host_->show();
        QVERIFY(QTest::qWaitForWindowActive(host_.get()));
        setClipboard(QString());
    }

    void closeHost()
    {
        host_.reset();
        field_ = nullptr;
        TIntSpinEdit::setEditMode(field::EditMode::Insert);
    }

    // Gives the field the focus and writes `text` into it, caret at the start.
    void focusWith(const QString &text)
    {
        field_->setFocus(Qt::OtherFocusReason);
        QVERIFY(field_->hasFocus());
        field_->setText(QStringLiteral("-")); // so that the next write always puts the caret at 0
        field_->setText(text);
    }

    std::unique_ptr<Host> host_;
    TestSpinEdit *field_ = nullptr;
};

} // namespace fieldtest
