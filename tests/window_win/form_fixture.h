#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "Unit1.h"
#include "dpi.h"
#include "form/form_table.h"
#include "pointer_messages.h"
#include "user_input.h"

// A shown TForm1 for one test. Closing it posts the end of the event loop; that message is taken
// off the queue so that the next test's loop runs.
class FormFixture {
  public:
    // Shown, and its messages run until the status bar's tooltip, made after the first paint,
    // is there.
    FormFixture() : form(std::make_unique<TForm1>()) {
        form->show(SW_SHOWNORMAL);
        user_input::waitUntil([this] {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            return form->recordsFileTip() != nullptr;
        });
    }
    ~FormFixture() {
        form.reset();
        MSG leftOver;
        while (PeekMessageW(&leftOver, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    FormFixture(const FormFixture&) = delete;
    FormFixture& operator=(const FormFixture&) = delete;

    // Tells the form, as the system does, that it now stands on a monitor of that dpi.
    void moveToMonitorOf(int newDpi) {
        HWND window = form->handle();
        RECT suggested{0, 0, busdesk::win::scaled(busdesk::form::kClientWidth, newDpi),
                       busdesk::win::scaled(busdesk::form::kClientHeight, newDpi)};
        AdjustWindowRectEx(&suggested, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
        OffsetRect(&suggested, busdesk::form::kLeft - suggested.left,
                   busdesk::form::kTop - suggested.top);
        SendMessageW(form->handle(), WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi),
                     reinterpret_cast<LPARAM>(&suggested));
        dpi = newDpi;
    }

    // A length of the form at the dpi it is laid out for, at the form's present dpi.
    int scaled(int pixels) const { return busdesk::win::scaled(pixels, dpi); }

    std::unique_ptr<TForm1> form;
    // The dpi of the display, which the form starts at: 96 unless it says otherwise.
    int dpi = busdesk::win::systemDpi();
};

// What the status bar's third panel says in its tooltip.
inline std::wstring recordsFileTipText(const TForm1& form) {
    return user_input::tipText(form.recordsFileTip(),
                               form.control(busdesk::form::ControlId::StatusBar1),
                               busdesk::form::kRecordsFilePanel);
}
