#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "form/enquiry_form.h"
#include "form/form_view.h"
#include "form_controls.h"
#include "keys.h"
#include "scaled_form.h"
#include "status_bar.h"

// The program's one window on the Windows API. It makes its controls from the form's table,
// routes clicks and Enter to the form's behaviour, applies what that hands back, and gives the
// commands their view of the window.
class TForm1 : public busdesk::form::FormView {
  public:
    // Creates the window, hidden, with every control, and puts it in its starting state.
    TForm1();
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    void show(int how);
    HWND handle() const { return Form1; }
    HWND control(busdesk::form::ControlId id) const { return controls_[id]; }
    const busdesk::EnquiryState& state() const { return behaviour_.state(); }
    // The tooltip of the status bar's records-file panel: none until the shown form has painted.
    HWND recordsFileTip() const { return statusBar_.tip(); }
    // The caption of the message and error boxes.
    const std::wstring& boxTitle() const { return boxTitle_; }

    // The keys the window takes before a message is dispatched (takeFormKey). True when the
    // message has been handled.
    bool handleKey(MSG& message);

    // busdesk::EnquiryWindow
    void clearList() override;
    void addListLine(const std::string& line) override;
    std::string listLine(int index) const override;
    void showMessage(const std::string& text) override;
    void showError(const std::string& text) override;

  protected:
    // busdesk::form::FormView
    std::string text(busdesk::form::ControlId edit) const override;
    void setText(busdesk::form::ControlId edit, const std::string& text) override;
    void setShown(busdesk::form::ControlId control, bool shown) override;
    std::optional<std::string> showFileDialog(const busdesk::form::FileDialogOffer& offer) override;
    bool isFile(const std::string& name) const override;
    std::string documentsFolder() const override;

  private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void applyDpi(int dpi);
    void press(busdesk::form::ControlId id);
    void apply(const busdesk::form::Outcome& outcome);

    HWND Form1 = nullptr;
    busdesk::win::FormControls controls_;
    busdesk::win::ScaledForm scaledForm_;
    busdesk::win::StatusBar statusBar_;
    busdesk::win::FocusKeeper focus_{controls_};
    std::wstring boxTitle_;
    busdesk::form::EnquiryForm behaviour_{*this};
};
