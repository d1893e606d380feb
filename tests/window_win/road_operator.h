#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "form/form_table.h"
#include "road.h"

// The operator walking the road of tests/road/road.h through the window, as the window's user:
// clicks and keys sent as the mouse and the keyboard send them, the standard dialogs and the
// boxes answered as they come up. The window may be in this process, on a thread that runs its
// event loop, or in another program; the operator runs on a thread of their own.
class RoadOperator {
  public:
    // `form` is the window, `boxTitle` the caption its boxes take from its program's file name,
    // `folder` an empty folder for the files.
    RoadOperator(HWND form, std::wstring boxTitle, std::filesystem::path folder,
                 std::string expectedResults);

    // Walks the road, from before Create to Alt+C, which closes the window. After a failure,
    // every dialog is cancelled and the window closed, so that its event loop ends.
    void walk();

  private:
    void walkTheRoad();
    void leave();
    void require(bool holds, const char* what);

    HWND control(busdesk::form::ControlId id) const;
    HWND edit(int number) const;
    std::wstring recordsFileTip() const;
    void focusBy(HWND control, const char* what);
    void clickInto(HWND field, const char* what);
    void typeInto(HWND field, std::string_view text);
    HWND waitForFileDialog();
    void confirm(HWND dialog, std::wstring_view name);
    void answerBox(std::wstring_view text, bool errorIcon);
    std::uintmax_t sizeOf(std::string_view name) const;
    std::wstring pathOf(std::wstring_view name) const;

    void enterDoesNothingBeforeCreate();
    void enterWithAModifierPressesNothing();
    void create();
    void addTrip(const busdesk::road::Trip& trip, bool refusedFirst);
    void open();
    void search();
    void save();
    void openAMissingFile();
    void openANameWithoutExtension();
    void createOffersNoName();
    void closeWithAltC();

    HWND form_;
    DWORD thread_;
    std::wstring boxTitle_;
    std::wstring documents_;
    std::filesystem::path folder_;
    std::string expectedResults_;
};
