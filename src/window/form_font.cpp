#include "form_font.h"

#include <QFontDatabase>

#include "form/form_table.h"
#include "form_controls.h"

QFont formFont() {
    const QString wanted = fromUtf8(busdesk::form::kFontFamily);
    QFont font(QFontDatabase::hasFamily(wanted) ? wanted : QStringLiteral("Carlito"));
    font.setPixelSize(busdesk::form::kFontPixels);
    return font;
}
