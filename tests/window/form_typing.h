#pragma once

#include <QLineEdit>
#include <QStringList>

#include "Unit1.h"

// Fills the trip fields of the window with `fields`, from the bus number on: number, type,
// destination, departure, arrival.
inline void typeTrip(TForm1& form, const QStringList& fields) {
    using Id = busdesk::form::ControlId;
    QLineEdit* const edits[] = {
        form.control<QLineEdit>(Id::Edit1), form.control<QLineEdit>(Id::Edit2),
        form.control<QLineEdit>(Id::Edit3), form.control<QLineEdit>(Id::Edit4),
        form.control<QLineEdit>(Id::Edit5)};
    for (int i = 0; i < fields.size() && i < 5; ++i) {
        edits[i]->setText(fields[i]);
    }
}
