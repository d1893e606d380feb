#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "form/file_names.h"

namespace busdesk::win {

// The user's Documents folder, as the system knows it (it may be moved or redirected), where
// the dialogs start; empty when the user has none.
std::wstring documentsFolder();

// Shows the system's standard open or save dialog for `offer`: the form's filters, its title or
// the system's own, the folder and the name it offers; no question before an existing file is
// overwritten, the name need not exist, no read-only box, resizable. The name as confirmed, or
// nothing when the user cancels.
std::optional<std::wstring> showFileDialog(HWND owner, const form::FileDialogOffer& offer);

}  // namespace busdesk::win
