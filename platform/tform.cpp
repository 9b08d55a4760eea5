// SPDX-License-Identifier: MIT
#include "platform/tform.h"

#include "platform/fixedframe.h"
#include "platform/formscale.h"
#include "platform/screenscale.h"
#include "platform/tcontrols.h"
#include "platform/x11windowmanager.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QScreen>
#include <QVariant>
#include <QWindow>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

#include <cmath>

namespace {

constexpr int kDesignedPixelsPerInch = 96;
// A text box that sizes itself to its font is this much taller than its text: four thin
// borders above the text and four below.
constexpr int kTextBoxBorders = 8;

int intProperty(const QObject *object, const char *name, int fallback)
{
    const QVariant value = object->property(name);
    return value.isValid() ? value.toInt() : fallback;
}

// The face Qt shows for a family name: the name where it is installed, else its first installed
// substitute (QFont::insertSubstitutions), else the face Qt falls back to for it (fontconfig's
// choice). Asked for a face it does not have, Qt searches fontconfig for fallbacks again each
// time a new size of it is first used; handed the face itself, it finds it at once.
QString installedFace(const QFont &font, const QString &name)
{
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(name, Qt::CaseInsensitive))
        return name;
    for (const QString &substitute : QFont::substitutes(name)) {
        if (installed.contains(substitute, Qt::CaseInsensitive))
            return substitute;
    }
    return QFontInfo(font).family();
}

// Puts the installed face into a font, each name resolved once per form (`faces`).
void useInstalledFace(QFont &font, QHash<QString, QString> &faces)
{
    const QStringList families = font.families();
    if (families.isEmpty())
        return;
    auto face = faces.constFind(families.first());
    if (face == faces.cend())
        face = faces.insert(families.first(), installedFace(font, families.first()));
    if (!face->isEmpty() && *face != families.first())
        font.setFamilies({*face});
}

// Applies a FontHeight (character height in pixels at the designed resolution, negative as in
// the description) to a widget, at `pixelsPerInch` / `designedPixelsPerInch` of that height.
void applyFontHeight(QWidget *widget, int pixelsPerInch, int designedPixelsPerInch,
                     QHash<QString, QString> &faces)
{
    const int height = intProperty(widget, "FontHeight", 0);
    if (height == 0)
        return;
    QFont font = widget->font();
    font.setPixelSize(platform::mulDiv(std::abs(height), pixelsPerInch, designedPixelsPerInch));
    useInstalledFace(font, faces);
    widget->setFont(font);
}

// Assistive technology sees a form as an application window (a frame), not a plain panel.
QAccessibleInterface *formAccessible(const QString &, QObject *object)
{
    auto *form = qobject_cast<TForm *>(object);
    return form && form->isWindow() ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

} // namespace

TForm::BuildingScope *TForm::building_ = nullptr;

TForm::BuildingScope::BuildingScope() : outer_(building_)
{
    building_ = this;
}

TForm::BuildingScope::~BuildingScope()
{
    building_ = outer_;
    if (applicationFont_)
        QApplication::setFont(*applicationFont_);
}

// Qt's line editor lays its text out once in the application's font before it takes the
// control's own, and so loads a font that nothing shows: with the form's font lent to the
// application while the controls are built, that first layout loads the font the control keeps.
void TForm::BuildingScope::lend(const QFont &font)
{
    if (!applicationFont_)
        applicationFont_ = QApplication::font();
    QApplication::setFont(font);
}

TForm::TForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    static const bool accessibleInstalled = (QAccessible::installFactory(formAccessible), true);
    Q_UNUSED(accessibleInstalled);
}

// The scale the desktop asks for beyond what Qt scales the window by itself, as pixels per inch:
// with Qt's factor cut to its whole part, the fractional rest (see TApplication). KDE on X11
// asks twice over (Xft.dpi and QT_SCREEN_SCALE_FACTORS), and a window is scaled once.
int TForm::screenPixelsPerInch() const
{
    const QScreen *shown = screen();
    const QPlatformScreen *platformScreen = shown ? shown->handle() : nullptr;
    if (!platformScreen)
        return logicalDpiY() > 0 ? logicalDpiY() : kDesignedPixelsPerInch;
    const platform::ScaleFactors &factors = platform::desktopScaleFactors();
    const qreal qtFactor = shown->devicePixelRatio() / platformScreen->devicePixelRatio();
    return platform::formPixelsPerInch(
        platformScreen->logicalDpi().second, platformScreen->logicalBaseDpi().second,
        factors.forScreen(shown->name(), int(QGuiApplication::screens().indexOf(shown))),
        factors.global, qtFactor);
}

int TForm::TextHeight(const QFont &font)
{
    const QFontMetricsF metrics(font);
    return int(std::ceil(metrics.ascent())) + int(std::ceil(metrics.descent()));
}

bool TForm::event(QEvent *event)
{
    // The window font follows the screen's resolution. It is set as soon as the description
    // gives its height, before the controls exist: they are built in the font they keep, and
    // none lays out its text twice.
    if (event->type() == QEvent::DynamicPropertyChange) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName();
        if (name == "FontHeight" || name == "PixelsPerInch") {
            applyFontHeight(this, screenPixelsPerInch(),
                            intProperty(this, "PixelsPerInch", kDesignedPixelsPerInch), faces_);
            if (building_ && isWindow())
                building_->lend(font());
        }
    }
    return QWidget::event(event);
}

void TForm::applyFontHeights()
{
    // A control's own font keeps its designed pixel height here and scales with the layout
    // (scaleLayout), so it is scaled once.
    const int designed = intProperty(this, "PixelsPerInch", kDesignedPixelsPerInch);
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        applyFontHeight(child, designed, designed, faces_);
}

void TForm::scaleLayout(int measuredTextHeight)
{
    const platform::FormScale scale{measuredTextHeight, intProperty(this, "TextHeight", 13)};
    if (scale.isIdentity())
        return;
    const int ppi = screenPixelsPerInch();
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        child->setGeometry(scale.apply(child->geometry()));
        if (qobject_cast<TLabel *>(child) && child->font().pixelSize() > 0) {
            // Caption fonts scale in whole points.
            QFont font = child->font();
            const int points = platform::mulDiv(font.pixelSize(), 72, ppi);
            font.setPixelSize(platform::mulDiv(scale.apply(points), ppi, 72));
            child->setFont(font);
        } else if (auto *edit = qobject_cast<QLineEdit *>(child)) {
            // A text box's height follows its font.
            edit->resize(edit->width(), TextHeight(edit->font()) + kTextBoxBorders);
        }
    }
    resize(scale.apply(size()));
}

void TForm::Loaded()
{
    applyFontHeights();
    scaleLayout(TextHeight(font()));
    for (TLabel *label : findChildren<TLabel *>(Qt::FindDirectChildrenOnly)) {
        label->resize(label->sizeHint());
        // Captions lie beneath every other control, as if painted on the form itself: a caption
        // that comes out wider than designed never covers the box beside it.
        label->lower();
    }
    if (property("BorderStyle").toString() == QLatin1String("bsSingle")) {
        // The window managers of X11 desktops maximise only windows they may resize, and most
        // show no maximise box for a fixed one; under one that shows the box anyway, the window
        // lets itself be resized in steps no drag can take, so that the box works (fixedframe.h).
        // Qt's own title bar on Wayland always has the box: see followWindowState.
        fixedFrame_ = frameFor(size());
        holdSize();
        Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                Qt::WindowCloseButtonHint;
        if (fixedFrame_->maximiseBox)
            flags |= Qt::WindowMaximizeButtonHint;
        setWindowFlags(flags);
        connect(new platform::X11WindowManagerWatch(this),
                &platform::X11WindowManagerWatch::changed, this, &TForm::followWindowManager);
    }
    if (const std::optional<QPoint> designed = designedPosition()) {
        // Qt's coordinates are screen pixels divided by its scale factor (see placeOnScreen).
        const qreal ratio = devicePixelRatio();
        move(int(std::floor(designed->x() / ratio)), int(std::floor(designed->y() / ratio)));
    }
}

std::optional<QPoint> TForm::designedPosition() const
{
    const QVariant left = property("Left");
    const QVariant top = property("Top");
    if (!left.isValid() || !top.isValid())
        return std::nullopt;
    return QPoint(left.toInt(), top.toInt());
}

void TForm::setVisible(bool visible)
{
    if (visible && fixedFrame_ && !fixedFrame_->increment.isEmpty() && !windowHandle()) {
        // Qt hands a new window the widget's minimum and maximum size, but neither its base size
        // nor its size increment: the window is made here and given them before it is shown, so
        // that the window manager never sees it resizable in steps of one pixel.
        create();
        windowHandle()->setBaseSize(baseSize());
        windowHandle()->setSizeIncrement(sizeIncrement());
    }
    QWidget::setVisible(visible);
    if (visible && !placed_) {
        placed_ = true;
        placeOnScreen();
    }
    if (visible && !followsRequests_ && windowHandle()) {
        followsRequests_ = true;
        connect(windowHandle(), &QWindow::windowStateChanged, this, &TForm::followRequestedState);
    }
}

// A fixed window may still be maximised where the window system offers it: on a Wayland
// compositor that draws no frames Qt draws the title bar, and its maximise button is always
// there; openbox maximises the window that lets it (fixedframe.h). Maximised (or full screen), the
// window takes the size it is given, its controls staying where they are at the top left over the
// form's background; back in the normal state it takes its fixed size again.
void TForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        followWindowState();
    QWidget::changeEvent(event);
}

void TForm::followWindowState()
{
    if (!fixedFrame_)
        return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        letSizeGo();
    else
        holdSize();
}

// The size is let go as soon as maximising is asked for (Qt's title bar asks the window, not the
// widget), before the window system answers: on Wayland the compositor answers with the size the
// window must take, and a window still held at its fixed size would stay at that size, for which
// weston ends the connection. The fixed size comes back once the window is in the normal state
// again (changeEvent), or at once if it never left it (the compositor refused).
void TForm::followRequestedState(Qt::WindowState requested)
{
    if (!fixedFrame_)
        return;
    if (requested == Qt::WindowMaximized || requested == Qt::WindowFullScreen)
        letSizeGo();
    else if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        holdSize();
}

// Outside the maximised and full-screen states the window is at its designed size, or at a size
// its window manager gave it within the frame's hints (openbox maximising it in one direction
// only): its controls stay where they are either way.
void TForm::holdSize()
{
    setMinimumSize(fixedFrame_->minimum);
    setMaximumSize(fixedFrame_->maximum);
    setBaseSize(fixedFrame_->base);
    setSizeIncrement(fixedFrame_->increment);
}

void TForm::letSizeGo()
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setBaseSize(0, 0);
    setSizeIncrement(0, 0);
}

QString TForm::windowManagerName() const
{
    return platform::x11WindowManagerName();
}

platform::FixedFrame TForm::frameFor(QSize client) const
{
    return platform::fixedFrame(client, platform::drawsMaximiseBoxAlways(windowManagerName()));
}

// Another window manager has claimed the screen (or none has): the size hints follow it, so that
// openbox, replacing another one, gets a window it may maximise, and the others a fixed one. The
// window's Motif hints stay as they were: none of these decides its maximise box by them.
void TForm::followWindowManager()
{
    const platform::FixedFrame frame = frameFor(fixedFrame_->minimum);
    if (frame.maximiseBox == fixedFrame_->maximiseBox)
        return;
    fixedFrame_ = frame;
    followWindowState();
}

void TForm::placeOnScreen()
{
    // Left and Top are screen pixels, never scaled. Qt places windows in its own scaled
    // coordinates, which at a scale factor of 2 reach even screen pixels only; the window
    // system gets the designed pixel instead, before the window first appears. (On Wayland the
    // compositor places windows.)
    const std::optional<QPoint> designed = designedPosition();
    QWindow *window = windowHandle();
    if (!designed || !window || !window->handle() || devicePixelRatio() == 1 ||
        QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    QPlatformWindow *platformWindow = window->handle();
    QRect geometry = platformWindow->geometry();
    geometry.moveTopLeft(*designed);
    platformWindow->setGeometry(geometry);
}
