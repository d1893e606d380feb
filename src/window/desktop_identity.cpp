#include "desktop_identity.h"

#include <QGuiApplication>
#include <QImageReader>

void setDesktopIdentity() {
    // Qt names the window's class after the application, which would otherwise follow the
    // program file's name.
    QCoreApplication::setApplicationName(QString::fromLatin1(kWindowClass));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntry));
}

QIcon busIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128}) {
        // The format is named so that Qt does not load its image plugins to guess it.
        QImageReader reader(QStringLiteral(":/busdesk/bus-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) {
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon;
}
