#pragma once

#include <windows.h>

#include <functional>

#include "form/form_table.h"
#include "form_controls.h"

namespace busdesk::win {

// The keys the form takes before a message is dispatched: Enter presses the button the form's
// behaviour names for the focused control, through `press`, without moving the focus; Tab,
// Shift+Tab and Alt+C move and press as in a dialog. True when the message has been handled.
bool takeFormKey(HWND form, const FormControls& controls, MSG& message,
                 const std::function<void(form::ControlId)>& press);

// A plain window forgets its focused control when a box or dialog takes over; this keeps it, as
// a dialog does, so that the operator types on where they left off.
class FocusKeeper {
  public:
    // On WM_ACTIVATE: remembers the focus as the form loses it, gives it back as it returns.
    void activated(HWND form, WPARAM wParam, HWND firstField);
    // Gives the remembered control the focus, or `firstField` when it is gone or hidden.
    void restore(HWND firstField);

  private:
    HWND focused_ = nullptr;
};

}  // namespace busdesk::win
