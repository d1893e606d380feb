#include "road_operator.h"

#include <gtest/gtest.h>

#include <commdlg.h>
#include <dlgs.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "../support/utf16.h"
#include "commands/messages.h"
#include "form_controls.h"
#include "pointer_messages.h"
#include "user_input.h"

namespace {

using Id = busdesk::form::ControlId;

namespace road = busdesk::road;
using namespace user_input;
using busdesk::support::toUtf8;
using busdesk::support::toWide;

// The user's Documents folder as the system gives it, asked here directly rather than through
// the program's own lookup. Not read from the registry: Wine writes the user's shell folders
// there only once shell32 has started, which the program delays until its first file dialog.
std::wstring documentsOfTheUser() {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path))) {
        folder = path;
    }
    CoTaskMemFree(path);
    return folder;
}

struct RoadStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Shared as the program shares it, which keeps its results file open after a Save.
void emptyFile(const std::filesystem::path& name) {
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(file);
}

// The file name field of a standard file dialog.
HWND nameField(HWND dialog) {
    if (HWND combo = GetDlgItem(dialog, cmb13)) {
        if (HWND field = findDescendant(combo, [](HWND w) { return classOf(w) == L"Edit"; })) {
            return field;
        }
        return combo;
    }
    return GetDlgItem(dialog, edt1);
}

std::vector<std::string> filterNames(HWND dialog) {
    HWND types = GetDlgItem(dialog, cmb1);
    std::vector<std::string> names;
    const auto count = SendMessageW(types, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring name(static_cast<std::size_t>(SendMessageW(types, CB_GETLBTEXTLEN, i, 0)) + 1,
                          L'\0');
        name.resize(static_cast<std::size_t>(
            SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name.data()))));
        names.push_back(toUtf8(name));
    }
    return names;
}

}  // namespace

RoadOperator::RoadOperator(HWND form, std::wstring boxTitle, std::filesystem::path folder,
                           std::string expectedResults)
    : form_(form),
      thread_(GetWindowThreadProcessId(form, nullptr)),
      boxTitle_(std::move(boxTitle)),
      documents_(documentsOfTheUser()),
      folder_(std::move(folder)),
      expectedResults_(std::move(expectedResults)) {}

void RoadOperator::walk() {
    try {
        walkTheRoad();
    } catch (const RoadStopped&) {
        leave();
    } catch (const std::exception& failure) {
        ADD_FAILURE() << failure.what();
        leave();
    }
}

void RoadOperator::walkTheRoad() {
    enterDoesNothingBeforeCreate();
    create();
    for (std::size_t i = 0; i < road::kTrips.size(); ++i) {
        addTrip(road::kTrips[i], i == road::kRefusedTrip);
    }
    open();
    search();
    save();
    openAMissingFile();
    openANameWithoutExtension();
    createOffersNoName();
    closeWithAltC();
}

void RoadOperator::leave() {
    waitUntil(
        [this] {
            HWND dialog = dialogOf(thread_);
            if (dialog == nullptr) {
                return true;
            }
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            return false;
        },
        10);
    PostMessageW(form_, WM_CLOSE, 0, 0);
}

void RoadOperator::require(bool holds, const char* what) {
    if (!holds) {
        HWND box = dialogOf(thread_);
        ADD_FAILURE() << what << (box != nullptr ? "; showing: " + toUtf8(readBox(box).text) : "");
        throw RoadStopped(what);
    }
}

// By the command id the window gives each control, which finds it in another process too.
HWND RoadOperator::control(Id id) const {
    return GetDlgItem(form_, busdesk::win::commandIdOf(id));
}

HWND RoadOperator::edit(int number) const {
    constexpr Id kEdits[] = {Id::Edit1, Id::Edit2, Id::Edit3, Id::Edit4,
                             Id::Edit5, Id::Edit6, Id::Edit7};
    return control(kEdits[number - 1]);
}

// What the status bar's records-file panel says in its tooltip.
std::wstring RoadOperator::recordsFileTip() const {
    return tipText(tipOf(form_), control(Id::StatusBar1), busdesk::form::kRecordsFilePanel);
}

void RoadOperator::focusBy(HWND control, const char* what) {
    require(waitUntil([&] { return focusIn(thread_) == control; }), what);
}

// A click into a field. Right after a dialog closes, the system may still be giving the window
// back its focus, and with it the control it had; then the operator clicks again.
void RoadOperator::clickInto(HWND field, const char* what) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        click(field);
        if (waitUntil([&] { return focusIn(thread_) == field; }, 2)) {
            return;
        }
    }
    focusBy(field, what);
}

// Types the text into an empty field.
void RoadOperator::typeInto(HWND field, std::string_view text) {
    type(field, toWide(text));
    require(waitUntil([&] { return toUtf8(textOf(field)) == text; }), "typed text arrives");
}

// Every file dialog hides the read-only box and can be resized.
HWND RoadOperator::waitForFileDialog() {
    HWND dialog = waitForDialog(thread_);
    require(dialog != nullptr && nameField(dialog) != nullptr, "a file dialog comes up");
    HWND readOnly = GetDlgItem(dialog, chx1);
    EXPECT_TRUE(readOnly == nullptr || !IsWindowVisible(readOnly)) << "no read-only box";
    EXPECT_NE(GetWindowLongW(dialog, GWL_STYLE) & WS_THICKFRAME, 0) << "resizable";
    return dialog;
}

// Types the name and presses OK. While the dialog is still listing its folder it may put the
// name of a file it selects into the field, over what was typed; the operator then types again.
void RoadOperator::confirm(HWND dialog, std::wstring_view name) {
    HWND field = nameField(dialog);
    bool typed = false;
    for (int attempt = 0; attempt < 3 && !typed; ++attempt) {
        SetWindowTextW(field, L"");
        type(field, name);
        typed = waitUntil([&] { return textOf(field) == name; });
    }
    require(typed, ("the name is typed; the field shows \"" + toUtf8(textOf(field)) + '"').c_str());
    click(GetDlgItem(dialog, IDOK));
    require(waitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }),
            "the dialog closes");
}

void RoadOperator::answerBox(std::wstring_view text, bool errorIcon) {
    HWND box = waitForDialog(thread_);
    require(box != nullptr, "a box comes up");
    const Box seen = readBox(box);
    EXPECT_EQ(seen.title, boxTitle_);
    EXPECT_EQ(seen.text, text);
    EXPECT_EQ(seen.hasIcon, errorIcon);
    const RECT work = workAreaOf(form_);
    EXPECT_NEAR((seen.place.left + seen.place.right) / 2, (work.left + work.right) / 2, 1)
        << "centred on the screen";
    EXPECT_NEAR((seen.place.top + seen.place.bottom) / 2, (work.top + work.bottom) / 2, 1)
        << "centred on the screen";
    click(GetDlgItem(box, IDOK));
    require(waitUntil([&] { return !IsWindow(box); }), "the box closes");
}

std::uintmax_t RoadOperator::sizeOf(std::string_view name) const {
    std::error_code missing;
    const auto size = std::filesystem::file_size(folder_ / name, missing);
    return missing ? 0 : size;
}

std::wstring RoadOperator::pathOf(std::wstring_view name) const {
    return (folder_ / name).wstring();
}

void RoadOperator::enterDoesNothingBeforeCreate() {
    clickInto(edit(1), "a click focuses the number field");
    type(edit(1), L"1");
    pressKey(edit(1), VK_RETURN);
    type(edit(1), L"2");  // arrives after the Enter has been handled
    require(waitUntil([&] { return textOf(edit(1)) == L"12"; }), "typed text arrives");
    EXPECT_EQ(dialogOf(thread_), nullptr) << "Enter pressed nothing";
    type(edit(1), L"\b\b");
    require(waitUntil([&] { return textOf(edit(1)).empty(); }), "backspace empties it");
}

// Ctrl+Enter and Alt+Enter in the time field press nothing: no search, no box. Each is followed
// by a mark typed, which arrives after the key has been handled.
void RoadOperator::enterWithAModifierPressesNothing() {
    const std::wstring time = toWide(road::kWantedTime);
    for (const bool ctrl : {true, false}) {
        const char* const what = ctrl ? "Ctrl+Enter" : "Alt+Enter";
        if (ctrl) {
            holdCtrl(thread_, true);
            pressKey(edit(7), VK_RETURN);
        } else {
            pressAltEnter(edit(7));
        }
        type(edit(7), L"!");
        const bool handled = waitUntil([&] { return textOf(edit(7)) == time + L"!"; });
        if (ctrl) {
            holdCtrl(thread_, false);
        }
        require(handled, "typed text arrives");
        EXPECT_EQ(SendMessageW(control(Id::ListBox1), LB_GETCOUNT, 0, 0), 0) << what;
        EXPECT_EQ(dialogOf(thread_), nullptr) << what;
        type(edit(7), L"\b");
        require(waitUntil([&] { return textOf(edit(7)) == time; }), "backspace takes it away");
    }
}

void RoadOperator::create() {
    click(control(Id::Button2));
    HWND dialog = waitForFileDialog();
    EXPECT_EQ(toUtf8(textOf(dialog)), "Создать новый файл");
    EXPECT_EQ(textOf(nameField(dialog)), L"");
    require(!documents_.empty(), "the prefix names its user's Documents folder");
    EXPECT_EQ(dialogFolder(dialog), documents_)
        << "the first dialog starts in Documents, not in the program's folder";
    EXPECT_EQ(filterNames(dialog), (std::vector<std::string>{"Файл данных", "Все файлы"}));
    confirm(dialog, pathOf(toWide(road::kRecordsFileTyped)));  // the extension is added
    require(waitUntil([&] { return IsWindowVisible(control(Id::Button1)) != FALSE; }),
            "Записать is shown after Create");
    EXPECT_TRUE(std::filesystem::exists(folder_ / road::kRecordsFile));
    EXPECT_EQ(recordsFileTip(), pathOf(toWide(road::kRecordsFile))) << "the file panel's tooltip";
}

// The second trip is first refused for its departure, then mended and added with a click; the
// others are added with Enter in the arrival field.
void RoadOperator::addTrip(const road::Trip& trip, bool refusedFirst) {
    const std::string_view texts[] = {trip.number, trip.type, trip.destination,
                                      refusedFirst ? road::kRefusedDeparture : trip.departure,
                                      trip.arrival};
    const auto sizeBefore = sizeOf(road::kRecordsFile);
    clickInto(edit(1), "a click focuses the number field");
    for (int field = 1; field <= 5; ++field) {
        typeInto(edit(field), texts[field - 1]);
        if (field < 5) {
            pressKey(edit(field), VK_TAB);
            focusBy(edit(field + 1), "Tab goes to the next trip field");
        }
    }
    pressKey(edit(5), VK_RETURN);
    if (refusedFirst) {
        answerBox(toWide(busdesk::message::kBadTime), false);
        focusBy(edit(5), "a refused trip leaves the focus where it was");
        EXPECT_EQ(toUtf8(textOf(edit(1))), trip.number) << "a refused trip keeps the fields";
        clickInto(edit(4), "a click focuses the departure field");
        pressKey(edit(4), VK_END);
        type(edit(4), std::wstring(4, L'\b'));
        typeInto(edit(4), trip.departure);
        click(control(Id::Button1));
    }
    require(waitUntil([&] {
                for (int field = 1; field <= 5; ++field) {
                    if (!textOf(edit(field)).empty()) {
                        return false;
                    }
                }
                return true;
            }),
            "an added trip empties the five fields");
    focusBy(edit(1), "after an added trip the focus is back in the number field");
    EXPECT_EQ(sizeOf(road::kRecordsFile), sizeBefore + 780);
}

void RoadOperator::open() {
    click(control(Id::Button3));
    HWND dialog = waitForFileDialog();
    EXPECT_NE(toUtf8(textOf(dialog)), "Создать новый файл") << "Open keeps the system's title";
    EXPECT_EQ(textOf(nameField(dialog)), toWide(road::kRecordsFile)) << "Open offers the last name";
    EXPECT_EQ(dialogFolder(dialog), folder_.wstring()) << "in the folder of the records' last";
    confirm(dialog, pathOf(toWide(road::kRecordsFile)));
}

void RoadOperator::search() {
    clickInto(edit(6), "a click focuses the destination");
    typeInto(edit(6), road::kWantedDestination);
    pressKey(edit(6), VK_TAB);
    focusBy(edit(7), "Tab goes to the time");
    typeInto(edit(7), road::kWantedTime);
    enterWithAModifierPressesNothing();
    pressKey(edit(7), VK_RETURN);  // presses "Обработать данные"
    HWND list = control(Id::ListBox1);
    require(waitUntil([&] {
                return SendMessageW(list, LB_GETCOUNT, 0, 0) ==
                       static_cast<LRESULT>(road::kRouteLines.size());
            }),
            "the search lists the route lines");
    for (std::size_t i = 0; i < road::kRouteLines.size(); ++i) {
        wchar_t line[512] = {};
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
        EXPECT_EQ(toUtf8(line), road::kRouteLines[i]);
    }
}

void RoadOperator::save() {
    pressKey(edit(7), VK_TAB);
    focusBy(control(Id::Button4), "Tab goes on to Обработать данные");
    pressKey(control(Id::Button4), VK_TAB);
    focusBy(control(Id::Button5), "and on to Сохранить");
    pressKey(control(Id::Button5), VK_RETURN);  // Enter on a focused button presses it
    HWND dialog = waitForFileDialog();
    EXPECT_EQ(filterNames(dialog), std::vector<std::string>{"Файл данных"});
    EXPECT_EQ(dialogFolder(dialog), documents_) << "the results' first dialog starts in Documents";
    confirm(dialog, pathOf(toWide(road::kResultsFileTyped)));  // the extension is added
    const auto expectedSize = expectedResults_.size();
    require(waitUntil([&] { return sizeOf(road::kResultsFile) == expectedSize; }),
            "Save writes the results file");

    // Saved again over the same file: the dialog asks nothing and the file is rewritten.
    emptyFile(folder_ / road::kResultsFile);
    require(sizeOf(road::kResultsFile) == 0, "the results file is emptied");
    click(control(Id::Button5));
    dialog = waitForFileDialog();
    EXPECT_EQ(textOf(nameField(dialog)), toWide(road::kResultsFile)) << "Save offers the last name";
    confirm(dialog, pathOf(toWide(road::kResultsFile)));
    const bool rewritten = waitUntil([&] { return sizeOf(road::kResultsFile) == expectedSize; });
    require(rewritten, "Save rewrites the results file without a question");
}

void RoadOperator::openAMissingFile() {
    click(control(Id::Button3));
    confirm(waitForFileDialog(), pathOf(L"missing.dat"));
    answerBox(L"File not found.", true);
    EXPECT_EQ(toUtf8(recordsFileTip()), "Файл записей не открыт");
}

// A records file named without an extension is opened by its name as typed; the default
// extension is added only to names that do not exist.
void RoadOperator::openANameWithoutExtension() {
    std::filesystem::copy_file(folder_ / road::kRecordsFile, folder_ / "timetable");
    click(control(Id::Button3));
    confirm(waitForFileDialog(), pathOf(L"timetable"));
    require(waitUntil([&] { return recordsFileTip() == pathOf(L"timetable"); }),
            "the file without an extension is opened");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "timetable.dat"));
}

void RoadOperator::createOffersNoName() {
    click(control(Id::Button2));
    HWND dialog = waitForFileDialog();
    EXPECT_EQ(textOf(nameField(dialog)), L"") << "Create never offers the last name";
    click(GetDlgItem(dialog, IDCANCEL));
    require(waitUntil([&] { return !IsWindow(dialog); }), "the dialog is cancelled");
}

void RoadOperator::closeWithAltC() {
    clickInto(edit(1), "a click focuses the number field");
    pressAlt(edit(1), L'c');
}
