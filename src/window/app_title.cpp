/*
 * Builds the title with Qt string calls; ".busdesk" has an empty first section and gives an empty
 * title.
 */
#include "app_title.h"

#include <QFileInfo>

QString applicationTitle(const QString& programPath) {
    QString name = QFileInfo(programPath).fileName().section(QLatin1Char('.'), 0, 0);
    if (name.isEmpty()) {
        return name;
    }
    return name.left(1) + name.mid(1).toLower();
}
