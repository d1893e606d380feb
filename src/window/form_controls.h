#pragma once

#include <QString>

#include <string_view>

#include "form/form_table.h"

class QLabel;
class QStatusBar;
class QWidget;

// Qt controls made from the form's table, each a child of `form` named as on the form.

// A control of the table's kind, at its place, with its caption, font and accessible name. A
// status bar gets the table's panels. The close button's glyph is left to the window.
QWidget* makeControl(QWidget* form, const busdesk::form::Control& control);

// The status bar's panels, left to right.
QList<QLabel*> statusPanels(QStatusBar* bar);

inline QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
