// SPDX-License-Identifier: MIT
#include "platform/x11windowmanager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// xcb frees the error a request with a reply ends in (a window that is gone, say) when it is not
// asked for it; none reaches Qt's event handling.
ReplyPtr<xcb_get_property_reply_t> reply(xcb_connection_t *connection,
                                         xcb_get_property_cookie_t cookie)
{
    return ReplyPtr<xcb_get_property_reply_t>(xcb_get_property_reply(connection, cookie, nullptr));
}

ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_connection_t *connection,
                                        xcb_intern_atom_cookie_t cookie)
{
    return ReplyPtr<xcb_intern_atom_reply_t>(xcb_intern_atom_reply(connection, cookie, nullptr));
}

// The window that a _NET_SUPPORTING_WM_CHECK property names, or none.
xcb_window_t checkWindow(const xcb_get_property_reply_t *property)
{
    if (!property || property->type != XCB_ATOM_WINDOW || property->format != 32 ||
        xcb_get_property_value_length(property) != sizeof(xcb_window_t))
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t *>(
        xcb_get_property_value(const_cast<xcb_get_property_reply_t *>(property)));
}

xcb_connection_t *x11Connection()
{
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    return connection && !xcb_connection_has_error(connection) ? connection : nullptr;
}

} // namespace

QString x11WindowManagerName()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return {};
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return {};
    // Requests that do not wait for each other's answers go out together: three round trips.
    const char *const names[] = {"_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME", "UTF8_STRING"};
    xcb_intern_atom_cookie_t cookies[3];
    for (int i = 0; i < 3; ++i)
        cookies[i] = xcb_intern_atom(connection, true, uint16_t(std::strlen(names[i])), names[i]);
    xcb_atom_t atoms[3];
    for (int i = 0; i < 3; ++i) {
        const auto atom = reply(connection, cookies[i]);
        atoms[i] = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    const auto [check, name, utf8] = atoms;
    if (check == XCB_ATOM_NONE || name == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE)
        return {};
    const xcb_window_t manager =
        checkWindow(reply(connection, xcb_get_property(connection, false, screen->root, check,
                                                       XCB_ATOM_WINDOW, 0, 1))
                        .get());
    if (manager == XCB_WINDOW_NONE)
        return {};
    // The window must name itself as well: a window manager that has gone leaves the root's
    // property behind, naming a window that no longer exists or that is some other program's.
    // A name is a few words; 64 words of four bytes are read at most.
    const auto itself = xcb_get_property(connection, false, manager, check, XCB_ATOM_WINDOW, 0, 1);
    const auto named = xcb_get_property(connection, false, manager, name, utf8, 0, 64);
    const bool namesItself = checkWindow(reply(connection, itself).get()) == manager;
    const auto value = reply(connection, named);
    if (!namesItself || !value || value->type != utf8 || value->format != 8)
        return {};
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(value.get())),
                             xcb_get_property_value_length(value.get()));
}

X11WindowManagerWatch::X11WindowManagerWatch(QObject *parent) : QObject(parent)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return;
    // Both asked at once: one round trip at start-up.
    static const char name[] = "_NET_SUPPORTING_WM_CHECK";
    const auto atomCookie = xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name);
    const auto attributesCookie = xcb_get_window_attributes(connection, screen->root);
    const auto atom = reply(connection, atomCookie);
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesCookie, nullptr));
    if (!atom)
        return;
    root_ = screen->root;
    claim_ = atom->atom;
    // Qt's own screen handling already asks for the root window's property changes; asking
    // again adds the mask to what this client listens to there, and keeps what Qt asked for.
    const uint32_t mask =
        (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11WindowManagerWatch::~X11WindowManagerWatch()
{
    if (root_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11WindowManagerWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
    if (notify->window == root_ && notify->atom == claim_)
        QTimer::singleShot(0, this, &X11WindowManagerWatch::changed);
    return false; // Qt sees every event as before
}

} // namespace platform
