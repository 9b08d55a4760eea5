// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QString>

namespace platform {

// An icon whose images live in a resource folder (":/MAINICON"), prepared at build time
// (kelvarin_add_icon_resource): one file per image, named "<width>x<height>", holding its pixels
// as ARGB32 (not premultiplied), four bytes each, little endian, uncompressed. The pixmaps use the
// pixels where they lie in the program: nothing is decoded or copied. A folder without such
// files gives a null icon.
QIcon resourceIcon(const QString &folder);

} // namespace platform
