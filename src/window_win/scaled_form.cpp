#include "scaled_form.h"

#include <string_view>

#include "close_glyph.h"
#include "dpi.h"
#include "wide_text.h"

namespace busdesk::win {

namespace {

constexpr int kCloseGlyphSize = 16;

// At the dpi it is laid out for, the form is drawn in its own face, at the table's pixel
// sizes. "MS Sans Serif" is a bitmap font with a few sizes, so at any other scale its letters
// would not grow with the layout, and bold or larger headings would fall back to a size it has;
// there the captions are drawn in its outline twin, on every Windows since 2000 (Wine
// substitutes its own outline face).
constexpr std::wstring_view kScalableFontFamily = L"Microsoft Sans Serif";

bool sameFace(const form::Font& a, const form::Font& b) {
    return a.pixels == b.pixels && a.bold == b.bold && a.italic == b.italic;
}

}  // namespace

std::wstring fontFamilyAt(int dpi) {
    return dpi == form::kDesignDpi ? widen(form::kFontFamily) : std::wstring(kScalableFontFamily);
}

HFONT ScaledForm::fontFor(const form::Font& font) {
    for (const auto& [made, handle] : fonts_) {
        if (sameFace(made, font)) {
            return handle.get();
        }
    }
    FontHandle handle(CreateFontW(
        -scaled(font.pixels, dpi_), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, FALSE,
        FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        DEFAULT_PITCH | FF_SWISS, fontFamilyAt(dpi_).c_str()));
    fonts_.emplace_back(font, std::move(handle));
    return fonts_.back().second.get();
}

void ScaledForm::apply(const FormControls& controls, int dpi) {
    dpi_ = dpi;
    // Controls already at this dpi's places are not moved again.
    const bool moves = dpi != placedDpi_;
    placedDpi_ = dpi;
    // Kept until every control has taken its new font.
    const auto oldFonts = std::move(fonts_);
    fonts_.clear();
    for (const form::Control& entry : form::controls()) {
        HWND control = controls[entry.id];
        // Redrawn at once only when on the screen: a hidden control paints in its font when shown.
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(entry.font)),
                     IsWindowVisible(control));
        if (moves && entry.kind != form::Kind::StatusBar) {
            SetWindowPos(control, nullptr, scaled(entry.left, dpi), scaled(entry.top, dpi),
                         scaled(entry.width, dpi), scaled(entry.height, dpi),
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    SendMessageW(controls[form::ControlId::ListBox1], LB_SETITEMHEIGHT, 0,
                 MAKELPARAM(scaled(form::kListRowHeight, dpi), 0));

    IconHandle glyph(makeCloseGlyph(scaled(kCloseGlyphSize, dpi)));
    SendMessageW(controls[form::ControlId::BitBtn1], BM_SETIMAGE, IMAGE_ICON,
                 reinterpret_cast<LPARAM>(glyph.get()));
    closeGlyph_ = std::move(glyph);
}

}  // namespace busdesk::win
