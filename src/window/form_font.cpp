#include "form_font.h"

#include <QFontDatabase>

#include "form/form_table.h"
#include "form_controls.h"

QFont formFont() {
    // Asked of the font system once: the application and the window both take the form's font,
    // and each question of a family runs fontconfig's substitutions anew.
    static const QString family = [] {
        const QString wanted = fromUtf8(busdesk::form::kFontFamily);
        return QFontDatabase::hasFamily(wanted) ? wanted : QStringLiteral("Carlito");
    }();
    QFont font(family);
    font.setPixelSize(busdesk::form::kFontPixels);
    return font;
}
