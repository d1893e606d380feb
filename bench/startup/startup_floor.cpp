// The floor for busdesk's start: the least window that still pays for the font system, an
// empty widget with one line of Cyrillic text, ending at its first paint.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "first_paint.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(668, 510);
    QLabel line(QStringLiteral("Поиск справочной информации"), &window);
    line.move(8, 24);
    return execUntilFirstPaint(window);
}
