// SPDX-License-Identifier: MIT
// The window manager's name as the program reads it from the X server (EWMH), and what it makes
// of a missing, stale or foreign claim. Offscreen there is no X server and so no name. On a real
// X server with openbox (tests/e2e/check_on_x11.py runs this there), each row plants its claim
// on the root window and takes it back afterwards; none may leave an X error behind for Qt to
// report.
#include "platform/x11windowmanager.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

xcb_connection_t *connection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(const char *name)
{
    auto *reply = xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), false, uint16_t(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_window_t root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

void setWindowProperty(xcb_window_t window, const char *name, xcb_window_t value)
{
    xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, window, atom(name), XCB_ATOM_WINDOW,
                        32, 1, &value);
}

void setText(xcb_window_t window, const char *name, const char *type, const QByteArray &text)
{
    xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, window, atom(name), atom(type), 8,
                        uint32_t(text.size()), text.constData());
}

// The window the root's claim names, read back as it was before the tests.
std::optional<xcb_window_t> claimOf(xcb_window_t window)
{
    auto *reply = xcb_get_property_reply(connection(),
                                         xcb_get_property(connection(), false, window,
                                                          atom("_NET_SUPPORTING_WM_CHECK"),
                                                          XCB_ATOM_WINDOW, 0, 1),
                                         nullptr);
    std::optional<xcb_window_t> claim;
    if (reply && xcb_get_property_value_length(reply) == sizeof(xcb_window_t))
        claim = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
    std::free(reply);
    return claim;
}

enum class Claim { AsItIs, None, Stale, NotNamingItself, Named, NamedAsString };

} // namespace

Q_DECLARE_METATYPE(Claim)

class X11WindowManagerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void name_data();
    void name();

private:
    std::optional<xcb_window_t> rootClaim_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
};

void X11WindowManagerTest::initTestCase()
{
    if (!connection())
        return;
    rootClaim_ = claimOf(root());
    QVERIFY2(rootClaim_, "no window manager claims the screen");
}

void X11WindowManagerTest::cleanupTestCase()
{
    if (connection() && rootClaim_) {
        setWindowProperty(root(), "_NET_SUPPORTING_WM_CHECK", *rootClaim_);
        xcb_flush(connection());
    }
}

void X11WindowManagerTest::init()
{
    // An X error that the reading left for Qt's event handling would be reported as this.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("XCB error")));
    if (!connection())
        return;
    window_ = xcb_generate_id(connection());
    xcb_create_window(connection(), XCB_COPY_FROM_PARENT, window_, root(), -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
}

void X11WindowManagerTest::cleanup()
{
    if (!connection())
        return;
    setWindowProperty(root(), "_NET_SUPPORTING_WM_CHECK", *rootClaim_);
    xcb_destroy_window(connection(), window_);
    xcb_flush(connection());
    // Whatever errors the X server sent come back, and Qt's event handling sees them, before the
    // next row.
    std::free(xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr));
    QTest::qWait(50);
}

void X11WindowManagerTest::name_data()
{
    QTest::addColumn<Claim>("claim");
    QTest::addColumn<QByteArray>("planted");
    QTest::addColumn<QString>("expected");
    const QByteArray longName(1000, 'x');
    // clang-format off
    QTest::newRow("the window manager running")       << Claim::AsItIs << QByteArray() << "Openbox";
    QTest::newRow("no claim on the root")             << Claim::None << QByteArray() << "";
    QTest::newRow("a claim naming no window")         << Claim::Stale << QByteArray() << "";
    QTest::newRow("a window that does not claim too") << Claim::NotNamingItself << QByteArray("Openbox") << "";
    QTest::newRow("another window manager")           << Claim::Named << QByteArray("KWin") << "KWin";
    QTest::newRow("a name not in UTF-8")              << Claim::NamedAsString << QByteArray("Openbox") << "";
    QTest::newRow("a name of UTF-8 characters")       << Claim::Named << QByteArray("Ménage ☃") << "Ménage ☃";
    QTest::newRow("a name of 1,000 bytes: 256 read")  << Claim::Named << longName << QString(256, u'x');
    // clang-format on
}

void X11WindowManagerTest::name()
{
    QFETCH(Claim, claim);
    QFETCH(QByteArray, planted);
    QFETCH(QString, expected);
    if (!connection()) {
        QVERIFY(platform::x11WindowManagerName().isEmpty());
        QSKIP("not on an X server: the claims are planted only there");
    }
    switch (claim) {
    case Claim::AsItIs:
        break;
    case Claim::None:
        xcb_delete_property(connection(), root(), atom("_NET_SUPPORTING_WM_CHECK"));
        break;
    case Claim::Stale:
        // An identifier of this client's own that names no window.
        setWindowProperty(root(), "_NET_SUPPORTING_WM_CHECK", xcb_generate_id(connection()));
        break;
    case Claim::NotNamingItself:
    case Claim::Named:
    case Claim::NamedAsString:
        setWindowProperty(root(), "_NET_SUPPORTING_WM_CHECK", window_);
        if (claim != Claim::NotNamingItself)
            setWindowProperty(window_, "_NET_SUPPORTING_WM_CHECK", window_);
        setText(window_, "_NET_WM_NAME", claim == Claim::NamedAsString ? "STRING" : "UTF8_STRING",
                planted);
        break;
    }
    xcb_flush(connection());
    QCOMPARE(platform::x11WindowManagerName(), expected);
}

QTEST_MAIN(X11WindowManagerTest)

#include "x11windowmanager_test.moc"
