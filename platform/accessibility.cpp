// SPDX-License-Identifier: MIT
#include "platform/accessibility.h"

#include "platform/tapplication.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace {

// The application as assistive technology names it: by its title ("Kelvarin"), not by its
// command name.
class ApplicationAccessible : public QAccessibleApplication {
public:
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && Application && !Application->Title().isEmpty())
            return Application->Title();
        return QAccessibleApplication::text(t);
    }
};

// Where Qt's AT-SPI bridge serves the accessible objects: on its connection to the
// accessibility bus, under one path for every object.
const QString bridgeConnection = QStringLiteral("a11y");
const QString objectsPath = QStringLiteral("/org/a11y/atspi/accessible");
const QString textInterface = QStringLiteral("org.a11y.atspi.Text");
const QString editableTextInterface = QStringLiteral("org.a11y.atspi.EditableText");

// Stands in front of the bridge for every object: brings the ranges of two calls within the text
// of the object called, then hands every message to the bridge as it is.
class BridgeGuard : public QDBusVirtualObject {
public:
    explicit BridgeGuard(QDBusVirtualObject *bridge) : bridge_(bridge) {}

    QString introspect(const QString &path) const override
    {
        return bridge_ ? bridge_->introspect(path) : QString();
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (!bridge_)
            return false;
        if (message.interface() == textInterface &&
            message.member() == QLatin1String("GetRangeExtents"))
            boundRange(message);
        else if (message.interface() == editableTextInterface &&
                 message.member() == QLatin1String("InsertText"))
            boundInsertion(message);
        return bridge_->handleMessage(message, connection);
    }

private:
    // The length of the text of the object a message is about; -1 when it has none.
    static int textLength(const QDBusMessage &message)
    {
        const QString path = message.path();
        bool isNumber = false;
        const QAccessible::Id id = path.section(QLatin1Char('/'), -1).toUInt(&isNumber);
        QAccessibleInterface *object = isNumber ? QAccessible::accessibleInterface(id) : nullptr;
        QAccessibleTextInterface *text = object ? object->textInterface() : nullptr;
        return text ? text->characterCount() : -1;
    }

    // GetRangeExtents(start, end, coordinates): the bridge asks for the rectangle of every
    // offset from start to end, so the range keeps to the text (-1: its end).
    static void boundRange(const QDBusMessage &message)
    {
        QList<QVariant> arguments = message.arguments();
        const int length = textLength(message);
        if (arguments.size() != 3 || length < 0)
            return;
        const int start = std::clamp(arguments[0].toInt(), 0, length);
        const int end =
            arguments[1].toInt() == -1 ? length : std::clamp(arguments[1].toInt(), 0, length);
        arguments[0] = start;
        arguments[1] = end;
        QDBusMessage(message).setArguments(arguments); // the message's data is shared
    }

    // InsertText(position, text, length): the bridge makes the text `length` characters long
    // before inserting it, so a length beyond the text (or below 0) inserts the text whole.
    static void boundInsertion(const QDBusMessage &message)
    {
        QList<QVariant> arguments = message.arguments();
        if (arguments.size() != 3)
            return;
        const int size = int(std::min<qsizetype>(arguments[1].toString().size(), INT_MAX));
        const int length = arguments[2].toInt();
        arguments[2] = length < 0 || length > size ? size : length;
        QDBusMessage(message).setArguments(arguments);
    }

    QPointer<QDBusVirtualObject> bridge_;
};

// Puts the guard in front of the bridge once the bridge serves its objects; the bridge
// registers them when accessibility turns on, which may be a moment after it is reported.
void guardBridge(int attemptsLeft)
{
    static BridgeGuard *guard = nullptr;
    if (guard)
        return;
    QDBusConnection connection(bridgeConnection);
    auto *bridge = qobject_cast<QDBusVirtualObject *>(connection.objectRegisteredAt(objectsPath));
    if (!bridge) {
        if (attemptsLeft > 0)
            QTimer::singleShot(100, qApp, [attemptsLeft] { guardBridge(attemptsLeft - 1); });
        return;
    }
    guard = new BridgeGuard(bridge);
    guard->setParent(bridge);
    connection.unregisterObject(objectsPath, QDBusConnection::UnregisterTree);
    if (!connection.registerVirtualObject(objectsPath, guard, QDBusConnection::SubPath))
        connection.registerVirtualObject(objectsPath, bridge, QDBusConnection::SubPath);
}

class BridgeWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (active) // after the bridge's own handling of the change
            QTimer::singleShot(0, qApp, [] { guardBridge(50); });
    }
};

} // namespace

void platform::setUpAccessibility()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QAccessible::installFactory([](const QString &, QObject *object) -> QAccessibleInterface * {
        return object && object == qApp ? new ApplicationAccessible : nullptr;
    });
    // Accessibility turns on only after the bridge has heard from the accessibility bus, never
    // before the application object exists: asking now would start the bridge before its time.
    static BridgeWatch watch;
    QAccessible::installActivationObserver(&watch);
}

void platform::announce(QWidget *control, const QString &text)
{
    if (control->accessibleDescription() != text) {
        control->setAccessibleDescription(text); // reports the change
    } else if (QAccessible::isActive()) {
        QAccessibleEvent event(control, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}
