// SPDX-License-Identifier: MIT
#pragma once

// Message boxes a test expects: each modal box that shows is handed over from inside the box's own
// event loop, where the test reads it and closes it.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <utility>

namespace modalbox {

// Runs `action`; every time a modal QMessageBox is visible while it runs, calls `onBox` with it.
// `onBox` must close the box, or it is handed over again.
template <typename Action, typename OnBox> void forEachShownWhile(Action &&action, OnBox &&onBox)
{
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&onBox] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->isVisible())
            onBox(box);
    });
    poll.start();
    std::forward<Action>(action)();
}

} // namespace modalbox
