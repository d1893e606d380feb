#include "screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "form/form_table.h"
#include "form/placement.h"

namespace form = busdesk::form;

namespace {

form::Rect toForm(const QRect& rect) {
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

QRect toQt(const form::Rect& rect) {
    return {rect.left, rect.top, rect.width, rect.height};
}

}  // namespace

void placeOnScreen(QWidget& window) {
    // The frame is not known before the window manager has framed the window; the form's outer
    // size gives what a frame takes.
    const QSize frame(form::kOuterWidth - form::kClientWidth,
                      form::kOuterHeight - form::kClientHeight);
    const QRect wanted(form::kLeft, form::kTop, form::kOuterWidth, form::kOuterHeight);
    QScreen* screen = QGuiApplication::screenAt(wanted.topLeft());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect outer =
        screen != nullptr
            ? toQt(form::fitInside(toForm(wanted), toForm(screen->availableGeometry())))
            : wanted;
    window.move(outer.topLeft());
    window.resize(outer.size() - frame);
}

void ScreenCentredBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);  // sizes the box and places it over its parent
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : this;
    if (const QScreen* screen = owner->screen()) {
        QRect placed = frameGeometry();
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
}
