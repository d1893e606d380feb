#pragma once

#include <QFileDialog>

#include <memory>
#include <optional>

#include "form/form_table.h"

// Qt's own file dialog for the form's two dialogs, made to behave as the operator expects of
// the platform's: Russian columns, "*.*" listing every file, and nothing left on the screen
// once it has closed.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const busdesk::form::FileDialog& table,
                                            QFileDialog::AcceptMode mode);

enum class TypedName {
    AddsSuffix,       // a name without a suffix gets the dialog's default one
    ExistingAsTyped,  // ... unless a file of that very name exists
};

// Shows `dialog` modally and returns the name the user confirmed, or nothing when cancelled.
std::optional<QString> runFileDialog(QFileDialog& dialog, TypedName typed);
