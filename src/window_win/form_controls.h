#pragma once

#include <windows.h>

#include <array>
#include <optional>

#include "form/form_table.h"

namespace busdesk::win {

// The form's controls as windows, by their place in the form's table.
class FormControls {
  public:
    // Makes every control of the table a child of `form`, at its unscaled place, in the form's
    // order of making: the dialog keys follow it, and the system names an edit box or list by
    // the label made just before it.
    void make(HWND form);

    HWND operator[](form::ControlId id) const { return windows_[form::indexOf(id)]; }
    bool made() const { return windows_[0] != nullptr; }

    // Which of the form's controls `window` is.
    std::optional<form::ControlId> idOf(HWND window) const;

  private:
    std::array<HWND, form::kControlCount> windows_{};
};

// The command id a control sends its parent: clear of IDOK and IDCANCEL, which dialog keys send.
int commandIdOf(form::ControlId id);

}  // namespace busdesk::win
