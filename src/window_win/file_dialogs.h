#pragma once

#include <windows.h>

#include <string>

#include "form/form_table.h"

namespace busdesk::win {

enum class FileDialogKind { Open, Save };

// Shows the system's standard open or save dialog as the form describes it: its filters and
// default extension, no question before an existing file is overwritten, the name need not
// exist, no read-only box, resizable. An empty title leaves the system's own. `name` is what the
// name field holds when the dialog opens; on confirming it becomes the chosen name. False when
// the user cancels.
bool askFileName(HWND owner, FileDialogKind kind, const form::FileDialog& dialog,
                 const std::wstring& title, std::wstring& name);

}  // namespace busdesk::win
