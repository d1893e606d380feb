#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "commands/enquiry_state.h"
#include "commands/enquiry_window.h"
#include "form/form_table.h"

// The program's one window on the Windows API, built from the form's table. It lays out the
// controls, binds each button to its command and gives the commands their view of the window;
// what the commands decide is theirs alone.
class TForm1 : public busdesk::EnquiryWindow {
  public:
    // Creates the window, hidden, with every control, and puts it in its starting state.
    TForm1();
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    void show(int how);
    HWND handle() const { return Form1; }
    // The control of that name on the form: "Edit1", "ListBox1", "StatusBar1", ...
    HWND control(std::string_view name) const;
    const busdesk::EnquiryState& state() const { return State; }
    // The tooltip of the status bar's third panel, which names the current records file.
    HWND recordsFileTip() const { return recordsFileTip_; }
    // The caption of the message and error boxes.
    const std::wstring& boxTitle() const { return boxTitle_; }

    // The keys the window takes before a message is dispatched: Enter presses the button that
    // the focused control belongs to; Tab, Shift+Tab and Alt+C move and press as in a dialog.
    // True when the message has been handled.
    bool handleKey(MSG& message);

    // busdesk::EnquiryWindow
    std::string fieldText(busdesk::Field field) const override;
    void setFieldText(busdesk::Field field, const std::string& text) override;
    void clearList() override;
    void addListLine(const std::string& line) override;
    std::string listLine(int index) const override;
    void setAddButtonVisible(bool visible) override;
    std::optional<std::string> askRecordsFileName(busdesk::RecordsDialog dialog) override;
    std::optional<std::string> askResultsFileName() override;
    void showMessage(const std::string& text) override;
    void showError(const std::string& text) override;

    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();

  private:
    struct ScaledFont {
        busdesk::form::Font font;
        HFONT handle;
    };

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    void createRecordsFileTip();
    void showRecordsFileTip();
    void applyDpi(int dpi);
    void placeStatusBar();
    void restoreFocus();
    void buttonClicked(HWND button);
    HWND enterTarget(HWND focused) const;
    HWND edit(busdesk::Field field) const;
    HFONT fontFor(const busdesk::form::Font& font);
    void deleteFonts();
    const busdesk::form::Control* entryOf(HWND control) const;

    busdesk::EnquiryState State;
    HWND Form1 = nullptr;
    std::vector<HWND> controls_;  // parallel to busdesk::form::controls()
    std::vector<ScaledFont> fonts_;
    HWND recordsFileTip_ = nullptr;
    HWND focusedControl_ = nullptr;  // while the window is inactive
    HICON closeGlyph_ = nullptr;
    int dpi_ = 96;
    std::wstring boxTitle_;
    std::wstring recordsFileName_;  // offered again by Open, never by Create
    std::wstring resultsFileName_;
};
