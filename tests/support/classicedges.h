// SPDX-License-Identifier: MIT
#pragma once

// Shared by the tests of the classic two-pixel edges (the number field's, the text box's): a
// palette whose shading roles can be told apart, and what Qt's own qDrawWinPanel would draw.

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

namespace classicedges {

// `palette` with every shading role its own colour.
inline QPalette distinctShades(QPalette palette)
{
    palette.setColor(QPalette::Light, QColor(255, 255, 255));
    palette.setColor(QPalette::Midlight, QColor(224, 224, 224));
    palette.setColor(QPalette::Button, QColor(192, 192, 192));
    palette.setColor(QPalette::Dark, QColor(128, 128, 128));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    return palette;
}

// The outer two pixels of `image` on every side; the inside painted over in magenta.
inline QImage edgeRing(const QImage &image)
{
    QImage edges(image.size(), QImage::Format_RGB32);
    edges.fill(Qt::magenta);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (x < 2 || y < 2 || x >= image.width() - 2 || y >= image.height() - 2)
                edges.setPixel(x, y, image.pixel(x, y));
    return edges;
}

// `drawn` with Qt's sunken qDrawWinPanel drawn over it, in `palette`, over the whole image.
inline QImage withWinPanel(const QImage &drawn, const QPalette &palette)
{
    QImage reference = drawn.copy();
    QPainter painter(&reference);
    qDrawWinPanel(&painter, reference.rect(), palette, true);
    return reference;
}

} // namespace classicedges
