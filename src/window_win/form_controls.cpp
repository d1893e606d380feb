#include "form_controls.h"

#include <commctrl.h>

#include <algorithm>

#include "wide_text.h"

namespace busdesk::win {

namespace {

constexpr int kFirstControlId = 100;

struct WindowKind {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

// Labels neither wrap nor take "&" as a mnemonic; every control clips its siblings so that the
// labels never paint over a button. The status bar is placed by the window, not by itself.
WindowKind windowKind(form::Kind kind) {
    constexpr DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    switch (kind) {
        case form::Kind::Label:
            return {L"STATIC", child | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
        case form::Kind::Edit:
            return {L"EDIT", child | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        case form::Kind::Button:
        case form::Kind::CloseButton:
            return {L"BUTTON", child | WS_TABSTOP | BS_PUSHBUTTON, 0};
        case form::Kind::ListBox:
            return {L"LISTBOX", child | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                    WS_EX_CLIENTEDGE};
        case form::Kind::StatusBar:
            return {STATUSCLASSNAMEW, child | SBARS_SIZEGRIP | CCS_NORESIZE | CCS_NOPARENTALIGN, 0};
    }
    return {L"STATIC", child, 0};
}

}  // namespace

int commandIdOf(form::ControlId id) {
    return kFirstControlId + static_cast<int>(form::indexOf(id));
}

void FormControls::make(HWND form) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const form::ControlId id : form::creationOrder()) {
        const form::Control& entry = form::control(id);
        const WindowKind kind = windowKind(entry.kind);
        // An edit box is made empty: start-up empties its designer text before the first paint.
        const std::wstring text =
            entry.kind == form::Kind::Edit ? std::wstring() : widen(entry.caption);
        windows_[form::indexOf(id)] = CreateWindowExW(
            kind.exStyle, kind.className, text.c_str(), kind.style, entry.left, entry.top,
            entry.width, entry.height, form,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(commandIdOf(id))), instance, nullptr);
        if (entry.kind == form::Kind::Edit) {
            SendMessageW(windows_[form::indexOf(id)], EM_SETLIMITTEXT, form::kEditLimit, 0);
        }
        // A list shows no text of its own: the one it holds is its name for screen readers,
        // where the system's proxy does not take it from the label before it.
        if (entry.kind == form::Kind::ListBox) {
            SetWindowTextW(windows_[form::indexOf(id)], widen(entry.accessibleName).c_str());
        }
    }
}

std::optional<form::ControlId> FormControls::idOf(HWND window) const {
    const auto found = std::ranges::find(windows_, window);
    if (window == nullptr || found == windows_.end()) {
        return std::nullopt;
    }
    return form::controls()[static_cast<std::size_t>(found - windows_.begin())].id;
}

}  // namespace busdesk::win
