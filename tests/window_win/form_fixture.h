#pragma once

#include <windows.h>

#include <memory>

#include "Unit1.h"

// A shown TForm1 for one test. Closing it posts the end of the event loop; that message is taken
// off the queue so that the next test's loop runs.
class FormFixture {
  public:
    FormFixture() : form(std::make_unique<TForm1>()) { form->show(SW_SHOWNORMAL); }
    ~FormFixture() {
        form.reset();
        MSG leftOver;
        while (PeekMessageW(&leftOver, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    FormFixture(const FormFixture&) = delete;
    FormFixture& operator=(const FormFixture&) = delete;

    // The dpi the form is laid out for: 96 unless the display says otherwise.
    static int screenDpi() {
        HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return dpi;
    }
    static int scaled(int pixels) { return MulDiv(pixels, screenDpi(), 96); }

    std::unique_ptr<TForm1> form;
};
