// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>

#include <cstdint>

namespace platform {

// The name the X11 window manager gives itself (EWMH: _NET_WM_NAME of the window that the root
// window's _NET_SUPPORTING_WM_CHECK names, when that window names itself too), read from the
// X server at each call. Empty when the program does not run on X11, no window manager runs, or
// it gives no name.
QString x11WindowManagerName();

// Tells when another window manager claims the X screen, or the claim goes (a window manager
// started after the program, or one replacing another: `openbox --replace`, KWin restarting).
// Does nothing where the program does not run on X11.
class X11WindowManagerWatch : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11WindowManagerWatch(QObject *parent = nullptr);
    ~X11WindowManagerWatch() override;

signals:
    // Queued after the claim changed; x11WindowManagerName() then reads the new name.
    void changed();

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override;

    std::uint32_t root_ = 0;
    std::uint32_t claim_ = 0; // the atom _NET_SUPPORTING_WM_CHECK
};

} // namespace platform
