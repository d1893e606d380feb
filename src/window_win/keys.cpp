/*
 * Routes the form's keys and keeps track of its focused control. Enter is handled here by the
 * form's rule and other messages go to IsDialogMessageW, which also does the dispatching for those
 * it handles. Both the Enter rule and the focus rule are offered only controls that are visible
 * and enabled. FocusKeeper stores a window handle and turns it into an id only when the focus is
 * given back.
 */
#include "keys.h"

#include "form/enquiry_form.h"

namespace busdesk::win {

namespace {

bool isShown(HWND control) {
    return IsWindowVisible(control) && IsWindowEnabled(control);
}

// The high bit means the key is down; the low bit is only the toggle state.
bool isHeld(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// Alt comes with Enter as a system key, flagged in the message itself.
form::Modifiers heldWith(const MSG& message) {
    return {.ctrl = isHeld(VK_CONTROL),
            .alt = message.message == WM_SYSKEYDOWN && (HIWORD(message.lParam) & KF_ALTDOWN) != 0,
            .shift = isHeld(VK_SHIFT)};
}

}  // namespace

bool takeFormKey(HWND form, const FormControls& controls, MSG& message,
                 const std::function<void(form::ControlId)>& press) {
    if (form == nullptr) {
        return false;
    }
    const bool enter = (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) &&
                       message.wParam == VK_RETURN;
    if (enter && (message.hwnd == form || IsChild(form, message.hwnd))) {
        if (const auto focused = controls.idOf(message.hwnd)) {
            const auto target =
                form::enterTarget(*focused, heldWith(message),
                                  [&](form::ControlId id) { return isShown(controls[id]); });
            if (target) {
                press(*target);
            }
        }
        // Enter is used up even when no button was pressed; otherwise the dialog handling below
        // could press a default button.
        return true;
    }
    return IsDialogMessageW(form, &message) != FALSE;
}

void FocusKeeper::moveTo(form::ControlId id) {
    focused_ = controls_[id];
    if (IsWindowVisible(focused_)) {  // a form not yet shown takes it as it is shown
        SetFocus(focused_);
    }
}

void FocusKeeper::activated(HWND form, WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focused = GetFocus();
        // Focus outside the form's children leaves the control remembered earlier in place.
        if (focused != nullptr && IsChild(form, focused)) {
            focused_ = focused;
        }
    } else if (HIWORD(wParam) == 0) {  // not while minimised
        restore();
    }
}

void FocusKeeper::restore() {
    const auto had = controls_.idOf(focused_);
    // The control chosen replaces the remembered one, so the next return starts from it.
    focused_ = controls_[form::focusOnReturn(
        had, [this](form::ControlId id) { return isShown(controls_[id]); })];
    SetFocus(focused_);
}

}  // namespace busdesk::win
