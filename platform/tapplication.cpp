// SPDX-License-Identifier: MIT
#include "platform/tapplication.h"

#include "platform/accessibility.h"
#include "platform/errortext.h"
#include "platform/iconresource.h"
#include "platform/regionalsettings.h"
#include "platform/screenscale.h"
#include "platform/sessionend.h"

#include <QDialog>
#include <QFont>
#include <QMessageBox>
#include <QTimer>
#include <QWheelEvent>

TApplication *Application = nullptr;

namespace {

// Qt scales windows by the screen's pixels per inch ÷ 96, or by the factors the desktop sets
// for it (QT_SCREEN_SCALE_FACTORS, QT_SCALE_FACTOR). It is left the whole part of each only (1
// at 120 or 144 pixels per inch, 2 at 192): the forms scale themselves by the rest, by their own
// rule, and their screen position is never scaled. Must be set before the application object
// is built, hence on the way to QApplication's constructor.
int &withScreenScalingPolicy(int &argc)
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    platform::keepWholeScaleFactorsForQt();
    return argc;
}

// Rejects the modal boxes open, the innermost first; whether there was any.
bool closeModalBoxes()
{
    bool closed = false;
    QWidget *previous = nullptr;
    while (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
        if (box == previous) // it refused to close
            break;
        previous = box;
        box->reject();
        closed = true;
    }
    return closed;
}

void cancelMouseCapture()
{
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(withScreenScalingPolicy(argc), argv)
{
    Application = this;
    core::setUncaughtErrorHandler([] {
        if (!Application)
            throw;
        Application->HandleException();
    });
    // Forms ask for the classic dialog font; use a metric-compatible face where it is missing.
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")});
    platform::reloadFormatSettings();
    platform::setUpAccessibility();
    platform::endSessionOnSignals(this, [] {
        // Every box open is answered as by its Cancel first: an error box in the middle of
        // the run, or the box of a failed start-up before the event loop runs (the program
        // then ends with 1 as after its OK).
        const bool boxClosed = closeModalBoxes();
        if (Application && Application->running_) {
            if (TForm *main = Application->MainForm())
                main->close();
        } else if (!boxClosed) {
            QCoreApplication::quit();
        }
    });
}

TApplication::~TApplication()
{
    destroyForms();
    if (Application == this) {
        core::setUncaughtErrorHandler(nullptr);
        Application = nullptr;
    }
}

void TApplication::Initialize() {}

QString TApplication::Title() const
{
    return applicationDisplayName();
}

void TApplication::SetTitle(const QString &title)
{
    setApplicationDisplayName(title);
}

void TApplication::adoptForm(std::unique_ptr<TForm> form, std::function<void()> forget)
{
    forms_.push_back({std::move(form), std::move(forget)});
}

void TApplication::Run()
{
    if (TForm *main = MainForm()) {
        // The window's contents come first; the title bar and the taskbar take the icon a
        // moment later, once the main form has been painted (at once if it is not shown).
        main->installEventFilter(this);
        if (startMinimized_)
            main->setWindowState(main->windowState() | Qt::WindowMinimized);
        main->show();
        if (!main->isVisible() || main->isMinimized())
            LoadApplicationIcon();
        running_ = true;
        exec();
        running_ = false;
    }
    destroyForms();
}

void TApplication::LoadApplicationIcon()
try {
    if (iconLoaded_)
        return;
    iconLoaded_ = true;
    if (TForm *main = MainForm())
        main->removeEventFilter(this);
    // The program's icon images, prepared at build time, live under :/MAINICON.
    const QIcon icon = platform::resourceIcon(QStringLiteral(":/MAINICON"));
    if (!icon.isNull())
        setWindowIcon(icon);
} catch (...) {
    // Also called from the event loop (by a timer after the first paint): never unwind through Qt.
    HandleException();
}

bool TApplication::eventFilter(QObject *watched, QEvent *event)
{
    // After the main form's first paint has been flushed to the screen.
    if (event->type() == QEvent::Paint && watched == MainForm() && !iconLoaded_) {
        watched->removeEventFilter(this);
        QTimer::singleShot(iconDelay_, this, &TApplication::LoadApplicationIcon);
    }
    return QApplication::eventFilter(watched, event);
}

void TApplication::destroyForms()
{
    // Newest first: the main form, created first, goes last.
    while (!forms_.empty()) {
        forms_.back().forget();
        forms_.pop_back();
    }
}

void TApplication::ShowException(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, Title(), platform::uncaughtErrorText(message),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void TApplication::HandleException()
{
    const std::exception_ptr error = std::current_exception();
    if (!error)
        return;
    cancelMouseCapture();
    try {
        std::rethrow_exception(error);
    } catch (const EAbort &) {
    } catch (const std::exception &caught) {
        ShowException(QString::fromLocal8Bit(caught.what()));
    } catch (...) {
        ShowException(QStringLiteral("Unknown error"));
    }
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        if (event->type() == QEvent::Wheel && redirectWheel(receiver, event))
            return true;
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException();
    }
    return true;
}

// The mouse wheel acts on the control that has the keyboard focus, wherever the pointer is.
bool TApplication::redirectWheel(QObject *receiver, QEvent *event)
{
    auto *target = qobject_cast<QWidget *>(receiver);
    QWidget *focus = focusWidget();
    if (!target || !focus || focus == target || focus->window() != target->window())
        return false;
    const auto *wheel = static_cast<QWheelEvent *>(event);
    const QPointF global = wheel->globalPosition();
    QWheelEvent forwarded(focus->mapFromGlobal(global), global, wheel->pixelDelta(),
                          wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                          wheel->inverted(), wheel->source(), wheel->pointingDevice());
    QApplication::notify(focus, &forwarded);
    event->setAccepted(forwarded.isAccepted());
    return true;
}

bool TApplication::event(QEvent *event)
try {
    if (event->type() == QEvent::LocaleChange)
        platform::reloadFormatSettings();
    return QApplication::event(event);
} catch (...) {
    HandleException();
    return true;
}
