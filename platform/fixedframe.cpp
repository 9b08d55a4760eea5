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
    // openbox lays out its title bar's buttons from the label outwards and keeps each one that
    // has a shown button between it and the label, drawn in its disabled look; with the default
    // layout (icon, label, minimise, maximise, close) the maximise box is never hidden, and
    // nothing a window asks for hides the minimise box. LXDE and LXQt run openbox.
    return windowManagerName.compare(u"Openbox", Qt::CaseInsensitive) == 0;
}

} // namespace platform
