// The window against the form's table: every control's place, text, font and tab stop, the
// status bar's panels and the window itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "../support/utf16.h"
#include "form/form_table.h"
#include "form_fixture.h"
#include "scaled_form.h"
#include "user_input.h"

namespace {

using Id = busdesk::form::ControlId;

namespace form = busdesk::form;
using busdesk::support::toUtf8;
using user_input::textOf;

// Shared helpers that read the real window, so that the tests can compare it with the table. In
// here `form->` is the fixture's window and `form::` the namespace: a name before `::` is looked
// up only among namespaces and types, so the two do not clash.
class WindowLayoutTest : public ::testing::Test, public FormFixture {
  protected:
    HWND control(Id id) const { return form->control(id); }

    // The place comes in screen coordinates and is mapped to the form's client area, in which the
    // table gives its figures. The rectangle is passed as its two corner points.
    RECT placeInForm(HWND control) const {
        RECT place;
        GetWindowRect(control, &place);
        MapWindowPoints(nullptr, form->handle(), reinterpret_cast<POINT*>(&place), 2);
        return place;
    }

    // The font comes back as it was asked for, not as the system draws it. The structure starts
    // zeroed, so a control without a font of its own gives an empty face name and a height of 0.
    LOGFONTW fontOf(HWND control) const {
        LOGFONTW font{};
        const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        GetObjectW(handle, sizeof font, &font);
        return font;
    }

    // A label's colour is not stored in the label: the form sets it on the device context when the
    // label is about to be painted. The same message is sent here with a scratch context, and the
    // colour is read back from it.
    COLORREF textColourOf(HWND label) const {
        HDC dc = CreateCompatibleDC(nullptr);
        SendMessageW(form->handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(label));
        const COLORREF colour = GetTextColor(dc);
        DeleteDC(dc);
        return colour;
    }

    // The names of the controls that Tab visits, from the first.
    std::vector<std::string_view> tabWalk() const {
        std::vector<std::string_view> names;
        HWND first = GetNextDlgTabItem(form->handle(), nullptr, FALSE);
        // GetNextDlgTabItem wraps round after the last control, so coming back to the first ends
        // the walk. The limit on names stops one that circles among the table's controls without
        // reaching the first again; its list is then longer than the table and fails the
        // comparison.
        for (HWND at = first; at != nullptr && names.size() <= form::controls().size();) {
            for (const form::Control& entry : form::controls()) {
                if (control(entry.id) == at) {
                    names.push_back(entry.name);
                }
            }
            at = GetNextDlgTabItem(form->handle(), at, FALSE);
            if (at == first) {
                break;
            }
        }
        return names;
    }

    // The table's tab order, without the controls left out.
    static std::vector<std::string_view> tableTabOrder(std::string_view leftOut) {
        // Copies are sorted, so the table keeps its own order, in which the controls are made.
        std::vector<form::Control> focusable;
        for (const form::Control& entry : form::controls()) {
            if (entry.tabOrder != form::kNoTabStop && entry.name != leftOut) {
                focusable.push_back(entry);
            }
        }
        std::sort(focusable.begin(), focusable.end(),
                  [](const auto& a, const auto& b) { return a.tabOrder < b.tabOrder; });
        std::vector<std::string_view> names;
        for (const form::Control& entry : focusable) {
            names.push_back(entry.name);
        }
        return names;
    }
};

TEST_F(WindowLayoutTest, TheWindowIsTForm1WithTheFormsClientAreaAndPlace) {
    HWND window = form->handle();
    EXPECT_EQ(user_input::classOf(window), L"TForm1");
    EXPECT_EQ(toUtf8(textOf(window)), form::kCaption);
    EXPECT_NE(GetClassLongPtrW(window, GCLP_HICON), ULONG_PTR{0}) << "the bus icon";

    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, scaled(form::kClientWidth));
    EXPECT_EQ(client.bottom, scaled(form::kClientHeight));

    RECT outer;
    GetWindowRect(window, &outer);
    const RECT work = user_input::workAreaOf(window);
    // The form's left and top are taken as they stand, not scaled, while the outer size is the
    // real one at this dpi.
    const bool fitsAtItsPlace = form::kLeft + (outer.right - outer.left) <= work.right &&
                                form::kTop + (outer.bottom - outer.top) <= work.bottom;
    // With room on the screen the window must be exactly at the form's place. Otherwise it may be
    // moved or made smaller, and need only lie within the work area, clear of the taskbar.
    if (fitsAtItsPlace) {
        EXPECT_EQ(outer.left, form::kLeft);
        EXPECT_EQ(outer.top, form::kTop);
    } else {
        EXPECT_GE(outer.left, work.left);
        EXPECT_GE(outer.top, work.top);
        EXPECT_LE(outer.right, work.right);
        EXPECT_LE(outer.bottom, work.bottom);
    }
}

// At the display's dpi, and after the window has been moved to monitors of other dpi.
class WindowScaleTest : public WindowLayoutTest, public ::testing::WithParamInterface<int> {};

TEST_P(WindowScaleTest, EveryControlHasTheTablesPlaceTextAndFontScaled) {
    // When the parameter is the dpi the form already has, nothing is moved, and the checks cover
    // the window as it was created.
    if (GetParam() != dpi) {
        moveToMonitorOf(GetParam());
    }
    for (const form::Control& entry : form::controls()) {
        SCOPED_TRACE(std::string(entry.name));
        HWND window = control(entry.id);
        ASSERT_NE(window, nullptr);

        // The status bar stands along the bottom of the client area, which the table's figures
        // give for the form's own size; a screen too small for the scaled form makes it smaller.
        const RECT place = placeInForm(window);
        RECT client;
        GetClientRect(form->handle(), &client);
        const bool alongTheBottom = entry.kind == form::Kind::StatusBar;
        EXPECT_EQ(place.left, scaled(entry.left));
        EXPECT_EQ(place.top,
                  alongTheBottom ? client.bottom - scaled(entry.height) : scaled(entry.top));
        EXPECT_EQ(place.right - place.left, alongTheBottom ? client.right : scaled(entry.width));
        EXPECT_EQ(place.bottom - place.top, scaled(entry.height));

        // Each kind is checked for what it shows at start-up. The status bar's panels are left to
        // a test of their own.
        switch (entry.kind) {
            case form::Kind::Label:
            case form::Kind::Button:
            case form::Kind::CloseButton:
                EXPECT_EQ(toUtf8(textOf(window)), entry.caption);
                break;
            case form::Kind::Edit:
                EXPECT_EQ(textOf(window), L"") << "emptied at start-up";
                break;
            case form::Kind::ListBox:
                EXPECT_EQ(SendMessageW(window, LB_GETCOUNT, 0, 0), 0);
                break;
            case form::Kind::StatusBar:
                break;
        }

        const LOGFONTW font = fontOf(window);
        // This is the face name asked for, which depends on the dpi: the form's own family at the
        // design dpi, Microsoft Sans Serif at any other.
        EXPECT_EQ(toUtf8(font.lfFaceName), GetParam() == form::kDesignDpi
                                               ? std::string(form::kFontFamily)
                                               : "Microsoft Sans Serif");
        // A negative lfHeight asks for a height of the letters themselves; a positive one would
        // count the internal leading too.
        EXPECT_EQ(font.lfHeight, -scaled(entry.font.pixels));
        EXPECT_EQ(font.lfWeight, entry.font.bold ? FW_BOLD : FW_NORMAL);
        EXPECT_EQ(font.lfItalic != 0, entry.font.italic);
        if (entry.kind == form::Kind::Label) {
            EXPECT_EQ(textColourOf(window),
                      entry.font.maroon ? RGB(128, 0, 0) : GetSysColor(COLOR_WINDOWTEXT));
        }
    }

    HWND bar = control(Id::StatusBar1);
    // Room for more edges than there are panels. The message returns the real number of parts,
    // which is compared with the table before any edge is read.
    int rightEdges[8] = {};
    const auto parts = SendMessageW(bar, SB_GETPARTS, 8, reinterpret_cast<LPARAM>(rightEdges));
    ASSERT_EQ(parts, static_cast<LRESULT>(form::statusPanels().size()));
    // The table gives widths and the bar gives right edges, so the widths are added up. The sum is
    // scaled, not each width, so rounding does not pile up: panels of 100 and 50 must end at
    // scaled(100) and scaled(150).
    int right = 0;
    for (LRESULT part = 0; part < parts; ++part) {
        right += form::statusPanels()[static_cast<std::size_t>(part)].width;
        EXPECT_EQ(rightEdges[part], scaled(right));
    }
    EXPECT_EQ(SendMessageW(control(Id::ListBox1), LB_GETITEMHEIGHT, 0, 0),
              scaled(form::kListRowHeight));

    // The close glyph is drawn afresh at each size, never stretched.
    const auto glyph =
        reinterpret_cast<HICON>(SendMessageW(control(Id::BitBtn1), BM_GETIMAGE, IMAGE_ICON, 0));
    // GetIconInfo makes new bitmaps that the caller owns, hence the two deletions at the end. The
    // icon itself still belongs to the button and must not be destroyed here.
    ICONINFO glyphParts{};
    ASSERT_TRUE(GetIconInfo(glyph, &glyphParts));
    BITMAP image{};
    GetObjectW(glyphParts.hbmColor, sizeof image, &image);
    EXPECT_EQ(image.bmWidth, scaled(16));
    EXPECT_EQ(image.bmHeight, scaled(16));
    DeleteObject(glyphParts.hbmColor);
    DeleteObject(glyphParts.hbmMask);
}

// Letters grow with the layout, bold stays bold, headings stay above the labels, and every caption
// fits its box, whatever face the system draws for the form's.
TEST_P(WindowScaleTest, TextGrowsWithTheLayoutAndFitsItsBox) {
    if (GetParam() != dpi) {
        moveToMonitorOf(GetParam());
    }
    HDC screen = GetDC(nullptr);
    // Measures text as the system really draws it, with the control's font selected into the
    // screen's context. The old font is put back before returning, as the context is shared by all
    // the calls.
    const auto drawn = [&](HWND control, std::wstring_view text) {
        HGDIOBJ old =
            SelectObject(screen, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(screen, &metrics);
        SIZE extent{};
        GetTextExtentPoint32W(screen, text.data(), static_cast<int>(text.size()), &extent);
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(screen, LF_FACESIZE, face);
        SelectObject(screen, old);
        return std::tuple{metrics, extent, std::wstring(face)};
    };
    for (const form::Control& entry : form::controls()) {
        // Only labels and buttons have a caption from the table that must fit a box.
        if (entry.kind != form::Kind::Label && entry.kind != form::Kind::Button) {
            continue;
        }
        SCOPED_TRACE(std::string(entry.name));
        const auto [metrics, extent, face] = drawn(control(entry.id), textOf(control(entry.id)));
        SCOPED_TRACE("drawn in " + toUtf8(face));
        // The cell height less the internal leading is the height that a negative lfHeight asks
        // for, so it can be compared with the table's pixels.
        const int letters = metrics.tmHeight - metrics.tmInternalLeading;
        // At most a pixel short of the table's letter height scaled, less a tenth for hinting.
        EXPECT_GE(letters * 10, scaled(entry.font.pixels) * 8) << "letters " << letters;
        // The weight drawn may be above FW_BOLD in some faces, so this is a bound and not an
        // equality.
        EXPECT_EQ(metrics.tmWeight >= FW_BOLD, entry.font.bold);
        // Where the system has the face asked for: a stand-in of other widths may not fit.
        if (face == busdesk::win::fontFamilyAt(GetParam())) {
            EXPECT_LE(extent.cx, scaled(entry.width)) << "caption wider than its box";
        }
    }
    // The same letter is measured in both fonts, and the height is the font's whole cell, so only
    // the fonts make the difference.
    const int heading = std::get<0>(drawn(control(Id::Label1), L"П")).tmHeight;
    const int label = std::get<0>(drawn(control(Id::Label3), L"П")).tmHeight;
    EXPECT_GT(heading, label);
    ReleaseDC(nullptr, screen);
}

// A system dpi equal to one of the fixed figures just runs that case twice.
INSTANTIATE_TEST_SUITE_P(Dpi, WindowScaleTest,
                         ::testing::Values(busdesk::win::systemDpi(), 120, 144, 192));

TEST_F(WindowLayoutTest, TabFollowsTheTablesOrderAndSkipsTheHiddenAddButton) {
    EXPECT_FALSE(IsWindowVisible(control(Id::Button1)));
    // GetNextDlgTabItem passes over hidden controls, so the walk must equal the table's order with
    // Button1 taken out. Once the button is shown, it must appear at its own place in that order.
    EXPECT_EQ(tabWalk(), tableTabOrder("Button1"));

    form->setAddButtonVisible(true);
    EXPECT_TRUE(IsWindowVisible(control(Id::Button1)));
    EXPECT_EQ(tabWalk(), tableTabOrder(""));
}

TEST_F(WindowLayoutTest, TheStatusBarHasTheThreePanelsTextsAndFollowsTheBottomEdge) {
    HWND bar = control(Id::StatusBar1);
    EXPECT_EQ(user_input::classOf(bar), STATUSCLASSNAMEW);
    const auto panels = form::statusPanels();
    EXPECT_EQ(toUtf8(recordsFileTipText(*form)), "Файл записей не открыт");
    for (std::size_t part = 0; part < panels.size(); ++part) {
        wchar_t text[256] = {};
        // Windows does not carry this message's buffer from one process to another, so the reading
        // works only because the form is in the test's own process.
        SendMessageW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(toUtf8(text), panels[part].text);
    }

    // Only the status bar follows the window's edges.
    RECT outer;
    GetWindowRect(form->handle(), &outer);
    // The window grows by 100 across and 50 down. SWP_NOMOVE makes the call ignore the 0,0 given
    // as its position.
    SetWindowPos(form->handle(), nullptr, 0, 0, outer.right - outer.left + 100,
                 outer.bottom - outer.top + 50, SWP_NOMOVE | SWP_NOZORDER);
    RECT client;
    GetClientRect(form->handle(), &client);
    const RECT barPlace = placeInForm(bar);
    EXPECT_EQ(barPlace.bottom, client.bottom);
    EXPECT_EQ(barPlace.right, client.right);
    const RECT listPlace = placeInForm(control(Id::ListBox1));
    // The list must still be where the table puts it after the resizing.
    EXPECT_EQ(listPlace.top, scaled(form::control(Id::ListBox1).top));
}

TEST_F(WindowLayoutTest, MaximisedTheStatusBarStaysAlongTheBottomWithoutAGrip) {
    HWND bar = control(Id::StatusBar1);
    // The style is read afresh at each call, because the grip has to go when the window is
    // maximised and come back when it is restored.
    const auto hasGrip = [&] { return (GetWindowLongW(bar, GWL_STYLE) & SBARS_SIZEGRIP) != 0; };
    EXPECT_TRUE(hasGrip());
    // The order matters: restoring is tested from the maximised state, and leaves the window at
    // its normal size.
    for (const int how : {SW_MAXIMIZE, SW_RESTORE}) {
        ShowWindow(form->handle(), how);
        RECT client;
        GetClientRect(form->handle(), &client);
        const RECT barPlace = placeInForm(bar);
        EXPECT_EQ(barPlace.bottom, client.bottom) << how;
        EXPECT_EQ(barPlace.right, client.right) << how;
        EXPECT_EQ(hasGrip(), how == SW_RESTORE) << how;
    }
}

// The system's accessibility proxies name each box by the label made just before it.
TEST_F(WindowLayoutTest, ScreenReadersFindEachBoxNamedByItsLabel) {
    for (const form::Control& entry : form::controls()) {
        // Controls with neither a label of their own nor a glyph for a caption are passed over.
        // The close button has no label in the table, so its name is expected to be the fixed
        // word.
        if (!entry.label && entry.kind != form::Kind::CloseButton) {
            continue;
        }
        SCOPED_TRACE(std::string(entry.name));
        const std::string expected =
            entry.label ? std::string(form::control(*entry.label).caption) : "Close";
        EXPECT_EQ(user_input::accessibleName(control(entry.id)), expected);
    }
}

TEST_F(WindowLayoutTest, TheListIsUnsortedWithOneSelectableRow) {
    const auto style = GetWindowLongW(control(Id::ListBox1), GWL_STYLE);
    // Without LBS_SORT the rows stay in the order in which they were added.
    EXPECT_EQ(style & LBS_SORT, 0);
    EXPECT_EQ(style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL), 0);
}

// The form's starting focus, and every box taking as much as the form says: a paste of more
// keeps that much.
TEST_F(WindowLayoutTest, TheWindowStartsAtTheBusNumberWithBoxesOfTheFormsLength) {
    // GetFocus answers for the calling thread alone, so this holds only while the test runs on the
    // window's own thread.
    EXPECT_EQ(GetFocus(), control(Id::Edit1));
    for (const form::Control& entry : form::controls()) {
        if (entry.kind == form::Kind::Edit) {
            EXPECT_EQ(SendMessageW(control(entry.id), EM_GETLIMITTEXT, 0, 0), form::kEditLimit)
                << entry.name;
        }
    }
    HWND destination = control(Id::Edit3);
    // One character over the limit is enough to show the cut. EM_REPLACESEL keeps to the limit as
    // a paste does, whereas setting the text with WM_SETTEXT would pass it by.
    const std::wstring longest(static_cast<std::size_t>(form::kEditLimit) + 1, L'z');
    SendMessageW(destination, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(longest.c_str()));
    EXPECT_EQ(GetWindowTextLengthW(destination), form::kEditLimit);
}

}  // namespace
