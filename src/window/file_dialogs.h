#pragma once

#include <QFileDialog>

#include <memory>
#include <optional>

#include "form/file_names.h"
#include "form/form_table.h"

// Qt's own file dialog for the form's two dialogs, made to behave as the operator expects of
// the platform's: Russian columns, "*.*" listing every file, and nothing left on the screen
// once it has closed.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const busdesk::form::FileDialog& table,
                                            QFileDialog::AcceptMode mode);

// Shows Qt's file dialog for `offer` modally, starting in the folder it offers, at the name it
// offers, and returns the name the user confirmed, as typed, or nothing when cancelled.
std::optional<QString> runFileDialog(QWidget* parent, const busdesk::form::FileDialogOffer& offer);
