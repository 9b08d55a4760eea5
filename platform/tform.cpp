#include "platform/tform.h"

#include "platform/formscale.h"
#include "platform/tcontrols.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QVariant>

#include <cmath>

namespace {

constexpr int kDesignedPixelsPerInch = 96;

int intProperty(const QObject *object, const char *name, int fallback)
{
    const QVariant value = object->property(name);
    return value.isValid() ? value.toInt() : fallback;
}

// Applies a FontHeight (character height in pixels at the designed resolution) to a widget.
void applyFontHeight(QWidget *widget, int screenPixelsPerInch, int designedPixelsPerInch)
{
    const int height = intProperty(widget, "FontHeight", 0);
    if (height == 0)
        return;
    QFont font = widget->font();
    font.setPixelSize(
        platform::mulDiv(std::abs(height), screenPixelsPerInch, designedPixelsPerInch));
    widget->setFont(font);
}

// Assistive technology sees a form as an application window (a frame), not a plain panel.
QAccessibleInterface *formAccessible(const QString &, QObject *object)
{
    auto *form = qobject_cast<TForm *>(object);
    return form && form->isWindow() ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

} // namespace

TForm::TForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    static const bool accessibleInstalled = (QAccessible::installFactory(formAccessible), true);
    Q_UNUSED(accessibleInstalled);
}

int TForm::screenPixelsPerInch() const
{
    return logicalDpiY() > 0 ? logicalDpiY() : kDesignedPixelsPerInch;
}

int TForm::TextHeight(const QFont &font)
{
    const QFontMetricsF metrics(font);
    return int(std::ceil(metrics.ascent())) + int(std::ceil(metrics.descent()));
}

void TForm::applyFontHeights()
{
    const int designed = intProperty(this, "PixelsPerInch", kDesignedPixelsPerInch);
    applyFontHeight(this, screenPixelsPerInch(), designed);
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        applyFontHeight(child, screenPixelsPerInch(), designed);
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
            edit->resize(edit->width(), edit->sizeHint().height());
        }
    }
    resize(scale.apply(size()));
}

void TForm::Loaded()
{
    applyFontHeights();
    scaleLayout(TextHeight(font()));
    for (TLabel *label : findChildren<TLabel *>(Qt::FindDirectChildrenOnly))
        label->resize(label->sizeHint());
    if (property("BorderStyle").toString() == QLatin1String("bsSingle"))
        setFixedSize(size());
    const QVariant left = property("Left");
    const QVariant top = property("Top");
    if (left.isValid() && top.isValid())
        move(left.toInt(), top.toInt());
}
