// SPDX-License-Identifier: MIT
#pragma once

#include "core/errorhandoff.h"
#include "platform/tform.h"

#include <QApplication>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

// An error that ends the handling of an event quietly, without a message.
class EAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

// The application object: owns the forms, runs the event loop and reports the errors that no
// event handler caught.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    void Initialize();
    QString Title() const;
    void SetTitle(const QString &title);

    // Creates a form of class Form and takes ownership of it; the first form created is the
    // main form. `reference` points at the new form while it is built and for as long as the
    // form lives, and is cleared when building it fails and when the form is destroyed (after
    // Run(), or with the application object).
    template <typename Form> void CreateForm(Form *&reference);

    // Whether Run() opens the main form minimized (the launch asked for it): iconified and not
    // activated; restoring it shows it in its normal state.
    void SetStartMinimized(bool minimized) { startMinimized_ = minimized; }

    // Shows the main form and handles events until it is closed; then destroys the forms.
    void Run();

    // Gives the windows the application icon (MAINICON); Run() does so IconDelay() after the main
    // form's first paint. Only the first call does anything.
    void LoadApplicationIcon();

    // How long after the main form's first paint the windows get the application icon: a fifth
    // of a second unless set otherwise. The icon is for the window manager's frame and the task
    // bar, which show it a moment after the window's first picture in any case; given at once,
    // its images (some 340 KB for the six sizes offered to the window manager) are converted
    // and sent while that picture is still on its way to the screen, and delay it.
    std::chrono::milliseconds IconDelay() const { return iconDelay_; }
    void SetIconDelay(std::chrono::milliseconds delay) { iconDelay_ = delay; }

    TForm *MainForm() const { return forms_.empty() ? nullptr : forms_.front().form.get(); }

    // Reports an error that escaped an event handler: a modal box captioned with the title.
    void ShowException(const QString &message);

    // Handles the error being handled (call it from a catch block) as an error that no event
    // handler caught: a mouse capture in progress is cancelled, EAbort ends there, any other
    // error is shown by ShowException. Code of ours that Qt calls (event handlers, slots, timer
    // callbacks) catches and comes here through core::handOverException(), the handler the
    // application registers for its lifetime, so no error unwinds through Qt, whose Gui and
    // Widgets libraries are built without exceptions; notify() does the same as the last resort.
    void HandleException();

    bool notify(QObject *receiver, QEvent *event) override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void adoptForm(std::unique_ptr<TForm> form, std::function<void()> forget);
    void destroyForms();
    bool redirectWheel(QObject *receiver, QEvent *event);

    struct OwnedForm {
        std::unique_ptr<TForm> form;
        std::function<void()> forget; // clears the program's pointer to it
    };
    std::vector<OwnedForm> forms_;
    bool running_ = false; // the event loop of Run() runs
    bool iconLoaded_ = false;
    std::chrono::milliseconds iconDelay_{200};
    bool startMinimized_ = false;
};

// The one application object, while it exists.
extern TApplication *Application;

template <typename Form> void TApplication::CreateForm(Form *&reference)
{
    try {
        auto form = TForm::Create<Form>();
        reference = form.get();
        adoptForm(std::move(form), [&reference] { reference = nullptr; });
    } catch (...) {
        reference = nullptr;
        throw;
    }
}
