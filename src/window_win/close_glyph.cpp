/*
 * Draws one Marlett character into an off-screen 32-bit bitmap and turns it into an icon with a
 * transparent background. The text is first drawn white on black to measure coverage, then each
 * pixel is rewritten as the system's button text colour with that coverage as alpha. The result is
 * null when a bitmap cannot be made.
 */
#include "close_glyph.h"

#include <cstdint>

namespace busdesk::win {

namespace {

constexpr wchar_t kMarlettClose = L'r';

}  // namespace

HICON makeCloseGlyph(int size) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = size;
    format.bmiHeader.biHeight = -size;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;

    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    if (colour == nullptr || mask == nullptr) {
        DeleteObject(colour);
        DeleteObject(mask);
        return nullptr;
    }

    // White on black gives each pixel's coverage, which becomes its opacity.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, colour);
    // A negative height asks for the character height in pixels, without the font's internal
    // leading.
    HFONT marlett = CreateFontW(-size, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SYMBOL_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                DEFAULT_PITCH, L"Marlett");
    HGDIOBJ oldFont = SelectObject(dc, marlett);
    RECT box{0, 0, size, size};
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, &kMarlettClose, 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // GDI may batch its drawing; the flush completes it before the loop below reads the bitmap's
    // memory directly.
    GdiFlush();
    // The old objects go back first, since a font or bitmap still selected into a device context
    // cannot be deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(marlett);
    DeleteDC(dc);

    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    auto* pixel = static_cast<std::uint32_t*>(bits);
    for (int i = 0; i < size * size; ++i) {
        // Grey antialiasing gives equal red, green and blue, so the low byte is the coverage.
        // Black ink at coverage 0x80 becomes 0x80000000. COLORREF keeps red in its low byte while
        // the bitmap keeps blue there, hence the reordering.
        const std::uint32_t coverage = pixel[i] & 0xFF;
        pixel[i] = coverage << 24 | std::uint32_t{GetRValue(ink)} << 16 |
                   std::uint32_t{GetGValue(ink)} << 8 | GetBValue(ink);
    }

    ICONINFO parts{};
    parts.fIcon = TRUE;
    parts.hbmColor = colour;
    parts.hbmMask = mask;
    HICON glyph = CreateIconIndirect(&parts);
    // CreateIconIndirect copies both bitmaps, so these are still ours to delete.
    DeleteObject(colour);
    DeleteObject(mask);
    return glyph;
}

}  // namespace busdesk::win
