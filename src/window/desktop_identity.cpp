#include "desktop_identity.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QResource>

void setDesktopIdentity() {
    // Qt names the window's class after the application, which would otherwise follow the
    // program file's name.
    QCoreApplication::setApplicationName(QString::fromLatin1(kWindowClass));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntry));
}

QIcon busIcon() {
    QIcon icon;
    for (const int size : kIconSizes) {
        // Raw premultiplied pixels, kept uncompressed: wrapped, not decoded.
        const QResource pixels(QStringLiteral(":/busdesk/bus-%1.argb").arg(size));
        if (pixels.isValid() && pixels.size() == qint64(size) * size * 4 &&
            pixels.compressionAlgorithm() == QResource::NoCompression) {
            const QImage image(pixels.data(), size, size, QImage::Format_ARGB32_Premultiplied);
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon;
}
