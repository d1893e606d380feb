#include "screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "form/form_table.h"

namespace form = busdesk::form;

QRect fitInside(const QRect& wanted, const QRect& available) {
    QRect fitted(wanted.topLeft(), wanted.size().boundedTo(available.size()));
    fitted.moveLeft(
        std::clamp(fitted.left(), available.left(), available.right() - fitted.width() + 1));
    fitted.moveTop(
        std::clamp(fitted.top(), available.top(), available.bottom() - fitted.height() + 1));
    return fitted;
}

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
    const QRect outer = screen != nullptr ? fitInside(wanted, screen->availableGeometry()) : wanted;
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
