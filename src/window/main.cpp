#include <QApplication>
#include <QTranslator>

#include "Unit1.h"
#include "desktop_identity.h"
#include "form_font.h"
#include "qt_russian.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Everything the application draws, tooltips and boxes included, in the form's face: no
    // other face is loaded for what the window does not show.
    QApplication::setFont(formFont());
    setDesktopIdentity();
    QTranslator qtRussian;
    installQtRussian(qtRussian);

    TForm1 Form1;
    Form1.show();
    return app.exec();
}
