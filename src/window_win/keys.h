#pragma once

#include <windows.h>

#include <functional>

#include "form/form_table.h"
#include "form_controls.h"

namespace busdesk::win {

// The keys the form takes before a message is dispatched: Enter presses the button the form's
// rule names for the focused control and the keys held with it, through `press`, without
// moving the focus; Tab, Shift+Tab and Alt+C move and press as in a dialog. True when the
// message has been handled.
bool takeFormKey(HWND form, const FormControls& controls, MSG& message,
                 const std::function<void(form::ControlId)>& press);

// A plain window forgets its focused control when a box or dialog takes over; this keeps it, as
// a dialog does, and gives it back by the form's rule, so that the operator types on where they
// left off.
class FocusKeeper {
  public:
    explicit FocusKeeper(const FormControls& controls) : controls_(controls) {}

    // Gives `id` the focus, or keeps it for the form's showing, and remembers it.
    void moveTo(form::ControlId id);
    // On WM_ACTIVATE: remembers the focus as the form loses it, gives it back as it returns.
    void activated(HWND form, WPARAM wParam);
    // Gives the focus back where the form's rule says, from the control remembered.
    void restore();

  private:
    const FormControls& controls_;
    HWND focused_ = nullptr;
};

}  // namespace busdesk::win
