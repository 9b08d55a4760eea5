// SPDX-License-Identifier: MIT
#include "platform/errortext.h"

namespace platform {

QString uncaughtErrorText(const QString &message)
{
    // A last character above '.' gets a period, so "failed" becomes "failed."; text ending in '.',
    // '!', ')' or a space is left as it is.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

QString startupErrorText(const QString &className, const QString &module, quintptr address,
                         const QString &message)
{
    QString second = message;
    if (!second.isEmpty() && !second.endsWith(QLatin1Char('.')))
        second += QLatin1Char('.');
    // The address is zero-padded to two hex digits per pointer byte and upper-cased: 0x1a2b on a
    // 64-bit build gives 0000000000001A2B.
    return QStringLiteral("Exception %1 in module %2 at %3.\n%4")
        .arg(className, module,
             QStringLiteral("%1")
                 .arg(quint64(address), int(2 * sizeof(void *)), 16, QLatin1Char('0'))
                 .toUpper(),
             second);
}

} // namespace platform
