// SPDX-License-Identifier: MIT
#include "platform/iconresource.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QtEndian>

#include <memory>

namespace platform {

namespace {

// One image of the folder: its size from its name.
struct ImageFile {
    QString path;
    QSize size;
};

QList<ImageFile> imageFiles(const QString &folder)
{
    QList<ImageFile> files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        const QStringList parts = name.split(QLatin1Char('x'));
        bool wide = false, high = false;
        const QSize size =
            parts.size() == 2 ? QSize(parts[0].toInt(&wide), parts[1].toInt(&high)) : QSize();
        if (wide && high && !size.isEmpty())
            files.append({dir.filePath(name), size});
    }
    return files;
}

QImage readImage(const ImageFile &file)
{
    const QResource resource(file.path);
    // Kept alive by the image. Stored uncompressed, these are the pixels where they lie in the
    // program, not a copy (copied only if they are not aligned for an image).
    auto pixels = std::make_unique<QByteArray>(resource.uncompressedData());
    const qsizetype bytes = qsizetype(file.size.width()) * file.size.height() * 4;
    if (pixels->size() != bytes)
        return {};
    if (quintptr(pixels->constData()) % alignof(quint32) != 0)
        pixels->detach();
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    auto *words = reinterpret_cast<quint32 *>(pixels->data());
    for (qsizetype i = 0; i < bytes / 4; ++i)
        words[i] = qFromLittleEndian(words[i]);
#endif
    QByteArray *owned = pixels.release();
    return QImage(
        reinterpret_cast<const uchar *>(owned->constData()), file.size.width(), file.size.height(),
        file.size.width() * 4, QImage::Format_ARGB32,
        [](void *data) { delete static_cast<QByteArray *>(data); }, owned);
}

} // namespace

QIcon resourceIcon(const QString &folder)
{
    QIcon icon;
    for (const ImageFile &file : imageFiles(folder)) {
        const QImage image = readImage(file);
        if (!image.isNull())
            // As they are: the window icon property takes these very pixels.
            icon.addPixmap(QPixmap::fromImage(image, Qt::NoFormatConversion));
    }
    return icon;
}

} // namespace platform
