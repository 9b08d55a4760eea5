// SPDX-License-Identifier: MIT
#include "platform/screenscale.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <cmath>

namespace platform {

namespace {

constexpr double kDesignedPixelsPerInch = 96.0;

const char kGlobalVariable[] = "QT_SCALE_FACTOR";
const char kScreensVariable[] = "QT_SCREEN_SCALE_FACTORS";

// Factors of 1 or less, NaN and infinity give 1; 2.5 gives 2, and 1.75 gives 1.
double wholePart(double factor)
{
    return std::isfinite(factor) && factor > 1.0 ? std::floor(factor) : 1.0;
}

QString number(double value)
{
    // Ten significant digits with trailing zeros dropped: 2.0 is written "2".
    return QString::number(value, 'g', 10);
}

// Set by keepWholeScaleFactorsForQt() before it rewrites the environment, or otherwise by the
// first call to desktopScaleFactors().
std::optional<ScaleFactors> &kept()
{
    static std::optional<ScaleFactors> factors;
    return factors;
}

} // namespace

ScaleFactors ScaleFactors::fromEnvironment()
{
    ScaleFactors factors;
    bool ok = false;
    const double global = qEnvironmentVariable(kGlobalVariable).toDouble(&ok);
    if (ok && std::isfinite(global) && global > 0)
        factors.global = global;
    factors.screens = qEnvironmentVariable(kScreensVariable);
    return factors;
}

std::optional<double> ScaleFactors::forScreen(const QString &name, int index) const
{
    const QStringList entries = screens.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = 0; i < entries.size(); ++i) {
        const QString &entry = entries.at(i);
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        bool ok = false;
        // An entry without "=" has equals -1, so mid(0) reads the whole entry as its factor and it
        // is matched by position; positions count every non-empty entry, valid or not.
        const double factor = entry.mid(equals + 1).toDouble(&ok);
        // Unparsable, zero, negative and non-finite factors are skipped, so a later entry for the
        // same screen can still match.
        if (!ok || !std::isfinite(factor) || factor <= 0)
            continue;
        if (equals >= 0 ? entry.left(equals) == name : i == index)
            return factor;
    }
    return std::nullopt;
}

ScaleFactors ScaleFactors::wholeParts() const
{
    ScaleFactors whole;
    whole.global = wholePart(global);
    // Empty parts are kept so the joined text keeps its shape; entries that do not parse stay as
    // written: "1.5;eDP-1=2.5" becomes "1;eDP-1=2".
    QStringList entries = screens.split(QLatin1Char(';'));
    for (QString &entry : entries) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        bool ok = false;
        const double factor = entry.mid(equals + 1).toDouble(&ok);
        if (ok)
            entry = entry.left(equals + 1) + number(wholePart(factor));
    }
    whole.screens = entries.join(QLatin1Char(';'));
    return whole;
}

void keepWholeScaleFactorsForQt()
{
    const ScaleFactors given = ScaleFactors::fromEnvironment();
    kept() = given;
    const ScaleFactors whole = given.wholeParts();
    // Only a variable that is set and whose text changes is rewritten: "2" stays as it is, "2.0"
    // becomes "2", and an unset variable stays unset.
    if (qEnvironmentVariableIsSet(kGlobalVariable) && whole.global != given.global)
        qputenv(kGlobalVariable, number(whole.global).toUtf8());
    if (qEnvironmentVariableIsSet(kScreensVariable) && whole.screens != given.screens)
        qputenv(kScreensVariable, whole.screens.toUtf8());
}

const ScaleFactors &desktopScaleFactors()
{
    if (!kept())
        kept() = ScaleFactors::fromEnvironment();
    return *kept();
}

int formPixelsPerInch(double platformDpi, double baseDpi, std::optional<double> screenFactor,
                      double global, double qtFactor)
{
    // Without a factor for the screen, the platform's pixels per inch over its base stand in: 144
    // ÷ 96 gives 1.5.
    const double own = screenFactor ? *screenFactor : (baseDpi > 0 ? platformDpi / baseDpi : 1.0);
    const double wanted = global * own;
    const double byQt = qtFactor > 0 ? qtFactor : 1.0;
    // With global 1, an own factor of 1.5 and Qt scaling by 1, this is 96 × 1.5 ÷ 1 = 144; with
    // 2.5 and Qt at 2, it is 96 × 2.5 ÷ 2 = 120.
    const double ppi = std::round(kDesignedPixelsPerInch * wanted / byQt);
    // A NaN, infinite or below-1 result falls back to 96.
    return std::isfinite(ppi) && ppi >= 1 ? int(ppi) : int(kDesignedPixelsPerInch);
}

} // namespace platform
