// SPDX-License-Identifier: MIT
// kelvarin_iconpixels: a build step. Turns one PNG image into the raw form an icon resource
// holds (see iconresource.h): its pixels as ARGB32 (not premultiplied, as the PNG has them), four
// bytes each, little endian, row after row. So the program never decodes a PNG to show its icon.
//
//   kelvarin_iconpixels INPUT.png OUTPUT WIDTH HEIGHT
//
// WIDTH and HEIGHT are what the build expects (they name the resource file); an image of
// another size is an error.

#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s INPUT.png OUTPUT WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    QImage image(input);
    if (image.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const QSize expected(QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());
    if (image.size() != expected) {
        std::fprintf(stderr, "%s: %s is %dx%d, expected %dx%d\n", argv[0], argv[1], image.width(),
                     image.height(), expected.width(), expected.height());
        return 1;
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray pixels;
    pixels.reserve(qsizetype(image.width()) * image.height() * 4);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const quint32_le value(line[x]);
            pixels.append(reinterpret_cast<const char *>(&value), sizeof value);
        }
    }
    QFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly) || output.write(pixels) != pixels.size() ||
        !output.flush()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
