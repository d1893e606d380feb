#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "form/form_table.h"
#include "form_controls.h"
#include "gdi_handles.h"

namespace busdesk::win {

// The face the form's captions are drawn in at `dpi`.
std::wstring fontFamilyAt(int dpi);

// The form laid out for one dpi: every control's place and size, its font, the list's rows and
// the close glyph, scaled from the form's table. The status bar is left to StatusBar.
class ScaledForm {
  public:
    // Lays `controls` out for `dpi`; the fonts and glyph of the dpi before are let go of once
    // the controls no longer use them.
    void apply(const FormControls& controls, int dpi);

    int dpi() const { return dpi_; }
    HFONT fontFor(const form::Font& font);

  private:
    std::vector<std::pair<form::Font, FontHandle>> fonts_;
    IconHandle closeGlyph_;
    int dpi_ = form::kDesignDpi;
    // The dpi whose places the controls stand at: FormControls::make makes them at the design
    // dpi's.
    int placedDpi_ = form::kDesignDpi;
};

}  // namespace busdesk::win
