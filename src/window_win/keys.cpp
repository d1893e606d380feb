#include "keys.h"

#include "form/enquiry_form.h"

namespace busdesk::win {

bool takeFormKey(HWND form, const FormControls& controls, MSG& message,
                 const std::function<void(form::ControlId)>& press) {
    if (form == nullptr) {
        return false;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
        (message.hwnd == form || IsChild(form, message.hwnd))) {
        if (const auto focused = controls.idOf(message.hwnd)) {
            const auto isShown = [&](form::ControlId id) {
                return IsWindowVisible(controls[id]) && IsWindowEnabled(controls[id]);
            };
            if (const auto target = form::enterTarget(*focused, isShown)) {
                press(*target);
            }
        }
        return true;
    }
    return IsDialogMessageW(form, &message) != FALSE;
}

void FocusKeeper::activated(HWND form, WPARAM wParam, HWND firstField) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focused = GetFocus();
        if (focused != nullptr && IsChild(form, focused)) {
            focused_ = focused;
        }
    } else if (HIWORD(wParam) == 0) {  // not while minimised
        restore(firstField);
    }
}

void FocusKeeper::restore(HWND firstField) {
    if (focused_ == nullptr || !IsWindow(focused_) || !IsWindowVisible(focused_)) {
        focused_ = firstField;
    }
    SetFocus(focused_);
}

}  // namespace busdesk::win
