// Saves a picture of the main window as it looks after start-up, for the README.
// Usage: busdesk_screenshot FILE.png (run it on a real display or under Xvfb).
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QTranslator>

#include <cstdio>

#include "Unit1.h"
#include "desktop_identity.h"
#include "qt_russian.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
        return 2;
    }
    setDesktopIdentity();
    QTranslator qtRussian;
    installQtRussian(qtRussian);

    TForm1 Form1;
    Form1.show();
    if (!QTest::qWaitForWindowExposed(&Form1)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }
    if (!Form1.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
