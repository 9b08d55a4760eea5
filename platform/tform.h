// SPDX-License-Identifier: MIT
#pragma once

#include "platform/fixedframe.h"

#include <QFont>
#include <QHash>
#include <QWidget>

#include <memory>
#include <optional>

// The base of every form. A form's description (a Qt Designer file) holds its controls and
// settings; Qt's form loader applies most of them, and Create() does the rest the way the
// classic forms did:
//  - fonts given by character height in pixels (dynamic property FontHeight, negative as in
//    the description) on the form and on controls with a font of their own;
//  - scaling of the whole layout when the window font's text is not TextHeight pixels high;
//  - labels sized to their captions;
//  - captions beneath the other controls;
//  - a fixed client size (BorderStyle bsSingle) and the designed Left, Top screen position, in
//    screen pixels at every scale;
//  - a fixed window asks for a maximise box only where its window manager would draw a dead one
//    otherwise (fixedframe.h), and is maximised wherever the window system offers it: it then
//    takes the size it is given, its controls where they were.
class TForm : public QWidget {
    Q_OBJECT
public:
    // Builds a form of class Form from its description and finishes its set-up, in one step.
    template <typename Form> static std::unique_ptr<Form> Create(QWidget *parent = nullptr)
    {
        const BuildingScope building;
        auto form = std::make_unique<Form>(parent);
        static_cast<TForm *>(form.get())->Loaded();
        return form;
    }

    // The height in pixels of a line of text in `font` (its ascent and descent, each rounded up),
    // as the layout rules measure it.
    static int TextHeight(const QFont &font);

    void setVisible(bool visible) override;

protected:
    explicit TForm(QWidget *parent = nullptr);
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The X11 window manager's name, which decides how a fixed frame is held (fixedframe.h);
    // empty elsewhere. Read when the form is built, and again when another one claims the screen.
    virtual QString windowManagerName() const;

private:
    // While a form is built, the application's font is the form's own (see TForm::event); the
    // scope gives the application its font back when the form is built or fails to be.
    class BuildingScope {
    public:
        BuildingScope();
        ~BuildingScope();
        BuildingScope(const BuildingScope &) = delete;
        BuildingScope &operator=(const BuildingScope &) = delete;
        void lend(const QFont &font);

    private:
        BuildingScope *outer_;
        std::optional<QFont> applicationFont_;
    };
    static BuildingScope *building_;

    void Loaded();
    void applyFontHeights();
    void scaleLayout(int measuredTextHeight);
    int screenPixelsPerInch() const;
    std::optional<QPoint> designedPosition() const;
    void placeOnScreen();
    void followRequestedState(Qt::WindowState requested);
    void followWindowState();
    void holdSize();
    void letSizeGo();
    // The frame of a fixed window of this client size under the window manager running now.
    platform::FixedFrame frameFor(QSize client) const;
    void followWindowManager();

    bool placed_ = false;
    // How a fixed window (BorderStyle bsSingle) is held at its client size, none for a sizeable
    // one; held except while maximised or full screen.
    std::optional<platform::FixedFrame> fixedFrame_;
    bool followsRequests_ = false;
    // The face in use for each family name the description gives (see applyFontHeight).
    QHash<QString, QString> faces_;
};
