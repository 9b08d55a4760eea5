// SPDX-License-Identifier: MIT
#include "platform/accessibility.h"

#include "core/textunits.h"
#include "platform/tapplication.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <climits>

// An object as AT-SPI names it in its events: the bus name of its program and its path.
struct AtSpiObjectReference {
    QString service;
    QDBusObjectPath path;
};
Q_DECLARE_METATYPE(AtSpiObjectReference)

QDBusArgument &operator<<(QDBusArgument &argument, const AtSpiObjectReference &reference)
{
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, AtSpiObjectReference &reference)
{
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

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
const QString objectEvents = QStringLiteral("org.a11y.atspi.Event.Object");

// Stands in front of the bridge for every object: answers a text's range extents and the
// text-unit calls that ask for units by their ends (the bridge walks the range offset by offset,
// and reads those units by their starts), brings an insertion's length within its text, and
// hands every other message to the bridge.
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
        if (message.interface() == textInterface && answerUnitByEnds(message, connection))
            return true;
        if (message.interface() == textInterface &&
            message.member() == QLatin1String("GetRangeExtents") &&
            answerRangeExtents(message, connection))
            return true;
        if (message.interface() == editableTextInterface &&
            message.member() == QLatin1String("InsertText"))
            boundInsertion(message);
        return bridge_->handleMessage(message, connection);
    }

private:
    // The object a message is about (not the application itself).
    static QAccessibleInterface *objectOf(const QDBusMessage &message)
    {
        bool isNumber = false;
        const QAccessible::Id id = message.path().section(QLatin1Char('/'), -1).toUInt(&isNumber);
        return isNumber ? QAccessible::accessibleInterface(id) : nullptr;
    }

    // The text interface of the object a message is about, if it has one.
    static QAccessibleTextInterface *textOf(const QDBusMessage &message)
    {
        QAccessibleInterface *object = objectOf(message);
        return object ? object->textInterface() : nullptr;
    }

    // GetTextAtOffset, GetTextBeforeOffset, GetTextAfterOffset(offset, boundary) with a word's
    // or a sentence's end as the boundary (AT-SPI's WORD_END 2, SENTENCE_END 4): answered here
    // from the object's text, as AT-SPI defines these units.
    static bool answerUnitByEnds(const QDBusMessage &message, const QDBusConnection &connection)
    {
        static const QHash<QString, core::TextSide> sides{
            {QStringLiteral("GetTextAtOffset"), core::TextSide::At},
            {QStringLiteral("GetTextBeforeOffset"), core::TextSide::Before},
            {QStringLiteral("GetTextAfterOffset"), core::TextSide::After}};
        const auto side = sides.constFind(message.member());
        const QList<QVariant> arguments = message.arguments();
        if (side == sides.constEnd() || arguments.size() != 2)
            return false;
        const uint boundary = arguments[1].toUInt();
        if (boundary != 2 && boundary != 4)
            return false;
        QAccessibleTextInterface *text = textOf(message);
        if (!text)
            return false;
        const QString all = text->text(0, text->characterCount());
        int start = -1;
        int end = -1;
        const QString unit = core::textUnitText(all, arguments[0].toInt(),
                                                boundary == 2 ? core::TextUnit::WordEnd
                                                              : core::TextUnit::SentenceEnd,
                                                *side, &start, &end);
        connection.send(message.createReply(QList<QVariant>{unit, start, end}));
        return true;
    }

    // GetRangeExtents(start, end, coordinates): the bridge asks for the rectangle of every
    // offset from start to end, one by one (2^32 of them for -2^31..2^31-1, and in a text box
    // each as costly as measuring the text before it). The range is kept to the text, and since
    // our texts are one line in one direction, its rectangle is that of its first and last
    // characters together.
    static bool answerRangeExtents(const QDBusMessage &message, const QDBusConnection &connection)
    {
        const QList<QVariant> arguments = message.arguments();
        QAccessibleInterface *object = objectOf(message);
        QAccessibleTextInterface *text = object ? object->textInterface() : nullptr;
        const uint coordinates = arguments.size() == 3 ? arguments[2].toUInt() : 3;
        if (!text || coordinates > 2) // 0 the screen, 1 the window, 2 the parent
            return false;
        const int length = text->characterCount();
        const int start = std::clamp(arguments[0].toInt(), 0, length);
        const int end =
            arguments[1].toInt() == -1 ? length : std::clamp(arguments[1].toInt(), 0, length);
        QRect rect(-1, -1, 0, 0); // the bridge's answer for an empty range
        if (start < end) {
            rect = text->characterRect(start) | text->characterRect(end - 1);
            QAccessibleInterface *origin = coordinates == 2 ? object->parent() : nullptr;
            if (coordinates == 1) // the top-level window, the application's child
                for (origin = object;
                     origin->parent() && origin->parent()->role() != QAccessible::Application;)
                    origin = origin->parent();
            if (origin)
                rect.translate(-origin->rect().topLeft());
        }
        connection.send(
            message.createReply(QList<QVariant>{rect.x(), rect.y(), rect.width(), rect.height()}));
        return true;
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

// Tells screen readers that the description of `control` is now `text`, as AT-SPI defines the
// event: the new description in the event itself. (Qt's bridge sends the object instead, which
// Orca cannot speak.) Only while the bridge serves its objects.
void sendDescriptionChange(QWidget *control, const QString &text)
{
    QDBusConnection connection(bridgeConnection);
    QAccessibleInterface *object = QAccessible::queryAccessibleInterface(control);
    if (!connection.isConnected() || !object || !connection.objectRegisteredAt(objectsPath))
        return;
    static const QMetaType registered = qDBusRegisterMetaType<AtSpiObjectReference>();
    Q_UNUSED(registered);
    const QString path =
        objectsPath + QLatin1Char('/') + QString::number(QAccessible::uniqueId(object));
    QDBusMessage signal =
        QDBusMessage::createSignal(path, objectEvents, QStringLiteral("PropertyChange"));
    const AtSpiObjectReference root{connection.baseService(),
                                    QDBusObjectPath(objectsPath + QStringLiteral("/root"))};
    signal << QStringLiteral("accessible-description") << 0 << 0
           << QVariant::fromValue(QDBusVariant(text)) << QVariant::fromValue(root);
    connection.send(signal);
}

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
    control->setAccessibleDescription(text); // reported by Qt when it changes
    if (QAccessible::isActive())
        sendDescriptionChange(control, text);
}
