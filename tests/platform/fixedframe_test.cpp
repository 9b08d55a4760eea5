// SPDX-License-Identifier: MIT
// A fixed window's frame: under openbox, which keeps a maximise box on every window, the window
// lets itself be maximised but lets no drag or key take it to any other size; elsewhere it is
// simply fixed.
#include "platform/fixedframe.h"

#include "rownames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

// What Qt's X11 platform makes of a hint given in Qt's pixels at a device pixel ratio: screen
// pixels, a size hint never above 32,767.
int native(int size, int ratio)
{
    return size * ratio;
}
int nativeMaximum(int size, int ratio)
{
    return std::min(32767, size * ratio);
}

// The size a window manager gives a window it resizes to `wanted` outside the maximised state,
// as the window's normal hints ask (ICCCM 4.1.2.3; openbox, mutter and KWin all do this): within
// minimum and maximum, then base + a whole number of increments.
int constrained(int wanted, int minimum, int maximum, int base, int increment)
{
    const int within = std::clamp(wanted, minimum, maximum);
    return base + (within - base) / increment * increment;
}

struct ScreenCase {
    const char *name;
    QSize client; // in Qt's pixels
    int ratio;    // Qt's device pixel ratio
};

void PrintTo(const ScreenCase &c, std::ostream *os)
{
    *os << c.name;
}

class UnderOpenbox : public testing::TestWithParam<ScreenCase> {};

TEST_P(UnderOpenbox, NoDragOrKeyReachesAnotherSize)
{
    const ScreenCase &c = GetParam();
    const platform::FixedFrame frame = platform::fixedFrame(c.client, true);
    EXPECT_TRUE(frame.maximiseBox);
    EXPECT_EQ(frame.minimum, c.client);
    EXPECT_EQ(frame.base, c.client);
    // A window manager offers resizing, and so maximising, only if the window may be resized.
    EXPECT_LT(frame.minimum.width(), frame.maximum.width());
    EXPECT_LT(frame.minimum.height(), frame.maximum.height());

    // Each dimension as the window manager sees it, in screen pixels.
    struct Hints {
        int minimum, maximum, base, increment;
    };
    const auto hints = [&](auto dimension) {
        return Hints{native(dimension(frame.minimum), c.ratio),
                     nativeMaximum(dimension(frame.maximum), c.ratio),
                     native(dimension(frame.base), c.ratio),
                     native(dimension(frame.increment), c.ratio)};
    };
    for (const Hints &h :
         {hints([](QSize s) { return s.width(); }), hints([](QSize s) { return s.height(); })}) {
        // Every size a drag across the largest X screen could ask for, and a keyboard resize's
        // step of one increment more: all give the designed size.
        for (int wanted = 1; wanted <= 65535; ++wanted)
            ASSERT_EQ(constrained(wanted, h.minimum, h.maximum, h.base, h.increment), h.base)
                << "asked for " << wanted;
        EXPECT_EQ(constrained(h.base + h.increment, h.minimum, h.maximum, h.base, h.increment),
                  h.base);
        // Maximised (the increments ignored), any screen up to X's largest still fits.
        EXPECT_GE(h.maximum, std::min(32767, h.base + 16000));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Screens, UnderOpenbox, testing::Values(
    ScreenCase{"designed size at 100 %",       QSize(325, 188), 1},
    ScreenCase{"scaled by the form at 150 %",  QSize(500, 289), 1},
    ScreenCase{"Qt's device scaling at 200 %", QSize(325, 188), 2},
    ScreenCase{"Qt's device scaling at 300 %", QSize(325, 188), 3}
), [](const testing::TestParamInfo<ScreenCase> &info) {
    return rownames::words(info.param.name);
});
// clang-format on

TEST(FixedFrame, ElsewhereFixedWithoutMaximiseBox)
{
    const platform::FixedFrame frame = platform::fixedFrame(QSize(325, 188), false);
    EXPECT_FALSE(frame.maximiseBox);
    EXPECT_EQ(frame.minimum, QSize(325, 188));
    EXPECT_EQ(frame.maximum, QSize(325, 188));
    EXPECT_EQ(frame.increment, QSize(0, 0));
}

TEST(FixedFrame, WindowManagersThatKeepADeadMaximiseBox)
{
    // As each names itself in _NET_WM_NAME.
    EXPECT_TRUE(platform::drawsMaximiseBoxAlways(u"Openbox"));
    EXPECT_TRUE(platform::drawsMaximiseBoxAlways(u"openbox"));
    for (const char16_t *name :
         {u"", u"GNOME Shell", u"Mutter (Muffin)", u"KWin", u"Xfwm4", u"Openbox-like", u"weston"})
        EXPECT_FALSE(platform::drawsMaximiseBoxAlways(name))
            << QString::fromUtf16(name).toStdString();
}

} // namespace
