// busdesk's start as its main() does it, ending at the window's first paint.
#include <QApplication>
#include <QTranslator>

#include "Unit1.h"
#include "desktop_identity.h"
#include "first_paint.h"
#include "form_font.h"
#include "qt_russian.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setFont(formFont());
    setDesktopIdentity();
    QTranslator qtRussian;
    installQtRussian(qtRussian);

    TForm1 Form1;
    return execUntilFirstPaint(Form1);
}
