/*
 * Lays out the status bar's panels, keeps the bar at the bottom of the form and looks after one
 * panel's tooltip. The other methods work on the handles that attach stores, so it comes first.
 * The tooltip window may be made late: until then its text is only stored and its rectangle is not
 * updated, and makeTip then takes both as they stand.
 */
#include "status_bar.h"

#include <commctrl.h>

#include <vector>

#include "dpi.h"
#include "form/form_table.h"
#include "wide_text.h"

namespace busdesk::win {

namespace {

// The records-file panel is the tooltip's tool, by its number.
constexpr UINT_PTR kRecordsFileTool = busdesk::form::kRecordsFilePanel;

// The tooltip control finds a tool by hwnd and uId together, so adding, moving and changing its
// text all start from this same pair.
TOOLINFOW recordsFileTool(HWND bar) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = bar;
    tool.uId = kRecordsFileTool;
    return tool;
}

}  // namespace

void StatusBar::attach(HWND form, HWND bar) {
    form_ = form;
    bar_ = bar;
}

void StatusBar::makeTip() {
    if (tip_ != nullptr) {
        return;
    }
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, form_, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
    TOOLINFOW tool = recordsFileTool(bar_);
    // With TTF_SUBCLASS the tooltip watches the bar's mouse messages itself, so the event loop
    // need not relay them.
    tool.uFlags = TTF_SUBCLASS;
    tool.lpszText = tipText_.data();
    SendMessageW(bar_, SB_GETRECT, kRecordsFileTool, reinterpret_cast<LPARAM>(&tool.rect));
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void StatusBar::setPanels(int dpi) {
    const auto panels = form::statusPanels();
    std::vector<int> rightEdges;
    int right = 0;
    for (const form::StatusPanel& panel : panels) {
        // SB_SETPARTS takes right edges, not widths: widths of 100 and 50 give edges 100 and 150.
        // Scaling the running sum instead of each width keeps rounding errors from adding up.
        right += panel.width;
        rightEdges.push_back(scaled(right, dpi));
    }
    SendMessageW(bar_, SB_SETPARTS, rightEdges.size(), reinterpret_cast<LPARAM>(rightEdges.data()));
    for (std::size_t part = 0; part < panels.size(); ++part) {
        // The widened text is a temporary that lives until SendMessageW returns.
        SendMessageW(bar_, SB_SETTEXTW, part,
                     reinterpret_cast<LPARAM>(widen(panels[part].text).c_str()));
    }
}

void StatusBar::place(int dpi) {
    // No size grip while the window is maximised: it cannot be sized from there.
    const LONG_PTR style = GetWindowLongPtrW(bar_, GWL_STYLE);
    const LONG_PTR wanted =
        IsZoomed(form_) ? style & ~LONG_PTR{SBARS_SIZEGRIP} : style | LONG_PTR{SBARS_SIZEGRIP};
    if (wanted != style) {
        SetWindowLongPtrW(bar_, GWL_STYLE, wanted);
    }
    RECT client;
    GetClientRect(form_, &client);
    const int height = scaled(form::control(form::ControlId::StatusBar1).height, dpi);
    // SWP_FRAMECHANGED makes a style changed above take effect.
    SetWindowPos(bar_, nullptr, 0, client.bottom - height, client.right, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Painted afresh as a whole: the grip drawn at the bar's old end would otherwise stay.
    InvalidateRect(bar_, nullptr, TRUE);

    if (tip_ == nullptr) {
        return;  // made later, at the panel's place then
    }
    TOOLINFOW tool = recordsFileTool(bar_);
    SendMessageW(bar_, SB_GETRECT, kRecordsFileTool, reinterpret_cast<LPARAM>(&tool.rect));
    SendMessageW(tip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void StatusBar::setRecordsFileTip(const std::string& text) {
    tipText_ = widen(text);
    if (tip_ == nullptr) {
        return;
    }
    TOOLINFOW tool = recordsFileTool(bar_);
    tool.lpszText = tipText_.data();
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace busdesk::win
