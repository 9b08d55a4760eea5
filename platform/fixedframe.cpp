// SPDX-License-Identifier: MIT
#include "platform/fixedframe.h"

namespace platform {

FixedFrame fixedFrame(QSize client, bool maximiseBoxAlways)
{
    if (!maximiseBoxAlways)
        return {client, client, QSize(0, 0), QSize(0, 0), false};
    const QSize step(kUnreachableStep, kUnreachableStep);
    return {client, client + step - QSize(1, 1), client, step, true};
}

bool drawsMaximiseBoxAlways(QStringView windowManagerName)
{
    // openbox (see fixedframe.h), as LXDE and LXQt run it too.
    return windowManagerName.compare(u"Openbox", Qt::CaseInsensitive) == 0;
}

} // namespace platform
