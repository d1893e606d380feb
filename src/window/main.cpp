#include <QApplication>
#include <QTranslator>

#include "Unit1.h"
#include "desktop_identity.h"
#include "qt_russian.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    setDesktopIdentity();
    QTranslator qtRussian;
    installQtRussian(qtRussian);

    TForm1 Form1;
    Form1.show();
    return app.exec();
}
