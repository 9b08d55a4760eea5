// SPDX-License-Identifier: MIT
// What each desktop sets for a 100, 125, 150 and 200 % screen, and how the window then scales:
// Qt by the whole part of the desktop's factor, the form by the rest (its pixels per inch), so
// that the window is scaled once. (Qt's part follows its Floor rounding policy: the whole part
// of Xft.dpi ÷ 96, or the factor QT_SCREEN_SCALE_FACTORS gives the screen instead, times
// QT_SCALE_FACTOR; measured with Qt 6.4 on X11.)
#include "platform/screenscale.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

namespace {

struct DesktopCase {
    const char *name;
    int xftDpi;            // the X server's Xft.dpi (96 on Wayland, where Qt reads none)
    const char *screens;   // QT_SCREEN_SCALE_FACTORS
    double global;         // QT_SCALE_FACTOR
    double qtFactor;       // what Qt then scales by, with the whole parts only
    int formPixelsPerInch; // what the form scales by: 96 × desktop's scale ÷ qtFactor
};

void PrintTo(const DesktopCase &c, std::ostream *os)
{
    *os << c.name;
}

class Desktops : public testing::TestWithParam<DesktopCase> {};

TEST_P(Desktops, TheWindowIsScaledOnce)
{
    const DesktopCase &c = GetParam();
    const platform::ScaleFactors given{c.global, QString::fromLatin1(c.screens)};
    const platform::ScaleFactors whole = given.wholeParts();
    // Qt with the whole parts, as its Floor rounding policy makes of them.
    const double qtFactor =
        whole.global * whole.forScreen(QStringLiteral("screen"), 0)
                           .value_or(std::max(1.0, std::floor(c.xftDpi / 96.0)));
    EXPECT_EQ(qtFactor, c.qtFactor);
    const int ppi = platform::formPixelsPerInch(
        c.xftDpi, 96, given.forScreen(QStringLiteral("screen"), 0), given.global, qtFactor);
    EXPECT_EQ(ppi, c.formPixelsPerInch);
    // Scaled once: Qt's factor × the form's = the scale the desktop asks for.
    const double asked =
        c.global * given.forScreen(QStringLiteral("screen"), 0).value_or(c.xftDpi / 96.0);
    EXPECT_NEAR(qtFactor * ppi / 96.0, asked, 0.5 / 96);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Desktops, testing::Values(
    // GNOME on X11: the text scaling sets Xft.dpi; at 200 % also GDK_SCALE=2, which Qt ignores.
    DesktopCase{"GNOME X11 100%",  96, "", 1.0, 1, 96},
    DesktopCase{"GNOME X11 125%", 120, "", 1.0, 1, 120},
    DesktopCase{"GNOME X11 150%", 144, "", 1.0, 1, 144},
    DesktopCase{"GNOME X11 200%", 192, "", 1.0, 2, 96},
    // KDE Plasma on X11: Xft.dpi and the same factor again for Qt, per output.
    DesktopCase{"KDE X11 100%",    96, "screen=1;",    1.0, 1, 96},
    DesktopCase{"KDE X11 125%",   120, "screen=1.25;", 1.0, 1, 120},
    DesktopCase{"KDE X11 150%",   144, "screen=1.5;",  1.0, 1, 144},
    DesktopCase{"KDE X11 200%",   192, "screen=2;",    1.0, 2, 96},
    // A bare X11 session: Xft.dpi only (as GNOME's rows).
    DesktopCase{"bare X11 175%",  168, "", 1.0, 1, 168},
    DesktopCase{"bare X11 300%",  288, "", 1.0, 3, 96},
    // QT_SCALE_FACTOR set by hand, on a 96 dpi screen and on a 150 % one.
    DesktopCase{"QT_SCALE_FACTOR 1.25",         96, "", 1.25, 1, 120},
    DesktopCase{"QT_SCALE_FACTOR 1.5",          96, "", 1.5,  1, 144},
    DesktopCase{"QT_SCALE_FACTOR 2",            96, "", 2.0,  2, 96},
    DesktopCase{"QT_SCALE_FACTOR 2 at 150%",   144, "", 2.0,  2, 144},
    DesktopCase{"QT_SCALE_FACTOR 0.75",         96, "", 0.75, 1, 72},
    // Factors by position, and a factor for another output only.
    DesktopCase{"QT_SCREEN_SCALE_FACTORS 1.5",  96, "1.5",            1.0, 1, 144},
    DesktopCase{"factor for another output",   144, "HDMI-1=2;",      1.0, 1, 144},
    // GNOME and KDE on Wayland: the output's scale is the platform's own device pixel ratio
    // (1 or 2; 125 and 150 % are drawn at 2 and reduced by the compositor), not Qt's factor,
    // and Qt reads no Xft.dpi there: the form keeps its design.
    DesktopCase{"Wayland, any scale",           96, "", 1.0, 1, 96}
), [](const testing::TestParamInfo<DesktopCase> &info) {
    std::string name = info.param.name;
    for (char &c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});
// clang-format on

TEST(ScaleFactors, WholePartsKeepNamesAndPositions)
{
    const platform::ScaleFactors given{1.75, QStringLiteral("eDP-1=1.5;HDMI-1=2.25;0.5")};
    const platform::ScaleFactors whole = given.wholeParts();
    EXPECT_EQ(whole.global, 1.0);
    EXPECT_EQ(whole.screens, QStringLiteral("eDP-1=1;HDMI-1=2;1"));
    EXPECT_EQ(given.forScreen(QStringLiteral("HDMI-1"), 0), 2.25);
    EXPECT_EQ(given.forScreen(QStringLiteral("DP-2"), 2), 0.5);
    EXPECT_EQ(given.forScreen(QStringLiteral("DP-2"), 1), std::nullopt);
}

TEST(ScaleFactors, UnreadableFactorsAreLeftAlone)
{
    const platform::ScaleFactors given{1.0, QStringLiteral("eDP-1=big;=;1.5x")};
    EXPECT_EQ(given.forScreen(QStringLiteral("eDP-1"), 0), std::nullopt);
    EXPECT_EQ(given.wholeParts().screens, given.screens);
    EXPECT_EQ(platform::formPixelsPerInch(96, 0, std::nullopt, 1.0, 0.0), 96);
}

} // namespace
