// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace platform {

// The scale factors that a desktop or a user gives Qt programs through the environment:
// QT_SCALE_FACTOR for every screen, QT_SCREEN_SCALE_FACTORS per screen ("name=factor;..." or
// "factor;..." by position). KDE Plasma on X11 sets the latter beside Xft.dpi.
struct ScaleFactors {
    double global = 1.0;
    QString screens;

    static ScaleFactors fromEnvironment();
    // The factor QT_SCREEN_SCALE_FACTORS gives the screen of this name and position, if any.
    std::optional<double> forScreen(const QString &name, int index) const;
    // The same factors cut to their whole parts (at least 1 each): what Qt is left to scale by.
    ScaleFactors wholeParts() const;
};

// Leaves Qt the whole part of each scale factor in the environment and keeps the factors as they
// were given, for desktopScaleFactors(). Call it before the application object is built.
void keepWholeScaleFactorsForQt();

// The factors as the desktop gave them (the environment as it is, if nothing kept them).
const ScaleFactors &desktopScaleFactors();

// The pixels per inch a form lays itself out for, so that the window is scaled once in all: the
// scale the desktop asks for, `global` × the screen's own factor (without one, the platform's
// pixels per inch ÷ its base: Xft.dpi ÷ 96 on X11), divided by the factor Qt already scales the
// window by (`qtFactor`), × 96; rounded to the nearest whole number.
int formPixelsPerInch(double platformDpi, double baseDpi, std::optional<double> screenFactor,
                      double global, double qtFactor);

} // namespace platform
