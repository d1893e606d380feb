#pragma once

#include <windows.h>

#include <string>

namespace busdesk::win {

// The form's status bar: its three panels with their fixed texts, kept along the bottom edge,
// and the tooltip of the panel that names the current records file.
class StatusBar {
  public:
    // Takes the status bar the form made.
    void attach(HWND form, HWND bar);
    // Gives the records-file panel its tooltip, with the text set so far. Until then the text
    // is only kept: nothing at the first paint shows it.
    void makeTip();

    // The panels' widths and texts at `dpi`.
    void setPanels(int dpi);
    // Along the bottom edge of the form's client area, at the height of `dpi`.
    void place(int dpi);
    void setRecordsFileTip(const std::string& text);

    HWND tip() const { return tip_; }

  private:
    HWND form_ = nullptr;
    HWND bar_ = nullptr;
    HWND tip_ = nullptr;
    std::wstring tipText_;
};

}  // namespace busdesk::win
