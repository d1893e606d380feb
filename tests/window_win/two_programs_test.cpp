// Two busdesk.exe, as two desks start them, on one records file: desk A adds a trip, and desk
// B's next search finds it, with no Open between.
// Usage: busdesk_two_programs_test BUSDESK_EXE [gtest flags]
#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../support/temp_dir.h"
#include "../support/trips.h"
#include "../support/utf16.h"
#include "form_controls.h"
#include "program_process.h"
#include "user_input.h"

namespace {

namespace fs = std::filesystem;
using Id = busdesk::form::ControlId;
using namespace user_input;
using busdesk::support::toUtf8;
using busdesk::support::toWide;

// Filled by main before RUN_ALL_TESTS, because the test body starts both programs from it.
fs::path busdeskExe;

// One desk's window, worked as its operator works it.
class Desk {
  public:
    // A null form gives thread 0, and control() then returns null, which the test's check on
    // Button3 catches before the desk is used.
    explicit Desk(HWND form) : form_(form), thread_(GetWindowThreadProcessId(form, nullptr)) {}

    HWND control(Id id) const { return GetDlgItem(form_, busdesk::win::commandIdOf(id)); }

    // "Открыть", the name typed into the dialog, OK.
    bool open(const fs::path& name) {
        // The click is posted, so it returns at once and this thread is free to wait for the
        // dialog and answer it.
        click(control(Id::Button3));
        HWND dialog = waitForDialog(thread_);
        if (dialog == nullptr) {
            return false;
        }
        // The name box is a combo box with an Edit nested in it. The characters have to reach that
        // Edit, so it is looked for at any depth.
        HWND field = GetDlgItem(dialog, cmb13);
        if (HWND edit = findDescendant(field, [](HWND w) { return classOf(w) == L"Edit"; })) {
            field = edit;
        }
        // A dialog without the combo box takes the name in a plain edit box.
        if (field == nullptr) {
            field = GetDlgItem(dialog, edt1);
        }
        const std::wstring typed = name.wstring();
        bool shown = false;
        // Up to three attempts, each emptying the field first so that what a failed one left
        // behind does not mix with the new text.
        for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
            SetWindowTextW(field, L"");
            type(field, typed);
            shown = waitUntil([&] { return textOf(field) == typed; });
        }
        click(GetDlgItem(dialog, IDOK));
        // The dialog's going away is not enough: Button1 starts hidden, and its showing is the
        // sign that the file is open.
        return shown && waitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }) &&
               waitUntil([&] { return IsWindowVisible(control(Id::Button1)) != FALSE; });
    }

    // The texts typed into fields `first` onwards, each in its turn.
    bool typeInto(int first, std::initializer_list<std::string> texts) {
        // Fields count from 1: `first` 6 with two texts fills Edit6 and Edit7. The last field must
        // not pass 7.
        constexpr Id kEdits[] = {Id::Edit1, Id::Edit2, Id::Edit3, Id::Edit4,
                                 Id::Edit5, Id::Edit6, Id::Edit7};
        int field = first;
        for (const std::string& text : texts) {
            HWND edit = control(kEdits[field++ - 1]);
            type(edit, toWide(text));
            if (!waitUntil([&] { return toUtf8(textOf(edit)) == text; })) {
                return false;
            }
        }
        return true;
    }

    // The buffer starts zeroed, so an index outside the list gives an empty line. A line must fit
    // in 511 characters and the ending null.
    std::string listLine(int i) const {
        wchar_t line[512] = {};
        SendMessageW(control(Id::ListBox1), LB_GETTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(line));
        return toUtf8(line);
    }
    LRESULT listCount() const { return SendMessageW(control(Id::ListBox1), LB_GETCOUNT, 0, 0); }
    bool aBoxIsUp() const { return dialogOf(thread_) != nullptr; }

  private:
    HWND form_;
    DWORD thread_;
};

TEST(TwoPrograms, TheTripOneDeskAddsIsFoundByTheOthersNextSearch) {
    // Declared before the two programs and so destroyed after them: the folder outlives both.
    const busdesk::support::TempDir folder(fs::temp_directory_path(), u8"busdesk-два-места-");
    const fs::path name = folder.path() / "timetable.dat";
    // Two records to begin with, so the file must hold three once desk A has added its own.
    busdesk::support::writeBytes(name.string(), busdesk::support::recordsFileBytes(2));

    ProgramProcess programA(busdeskExe);
    ProgramProcess programB(busdeskExe);
    ASSERT_TRUE(programA.started() && programB.started()) << "both busdesk.exe start";
    Desk a(programA.form());
    Desk b(programB.form());
    ASSERT_NE(a.control(Id::Button3), nullptr) << "desk A's window comes up";
    ASSERT_NE(b.control(Id::Button3), nullptr) << "desk B's window comes up";
    ASSERT_TRUE(a.open(name)) << "desk A opens the file";
    ASSERT_TRUE(b.open(name)) << "desk B opens the file";

    ASSERT_TRUE(a.typeInto(1, {"7а", "ЛиАЗ", "Тверь", "08:00", "10:15"}));
    click(a.control(Id::Button1));
    // The program empties Edit1 once the trip is added. The file's size is read only after that,
    // as the click itself does not wait.
    ASSERT_TRUE(waitUntil([&] { return textOf(a.control(Id::Edit1)).empty(); }))
        << "desk A's trip is added";
    EXPECT_EQ(fs::file_size(name), 3U * busdesk::kRecordSize);

    // Exactly one line is expected, so neither of the two first records may match this destination
    // and time.
    ASSERT_TRUE(b.typeInto(6, {"Тверь", "11:00"}));
    click(b.control(Id::Button4));
    ASSERT_TRUE(waitUntil([&] { return b.listCount() == 1; })) << "desk B's search lists a line";
    EXPECT_EQ(b.listLine(0), "7а ЛиАЗ Тверь 08:00 10:15");
    EXPECT_FALSE(a.aBoxIsUp());
    EXPECT_FALSE(b.aBoxIsUp());
    // ProgramProcess ends each program when the test is done with it.
}

}  // namespace

// InitGoogleTest takes its own flags out of argv, so a count of 2 means the test's name and one
// path.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s BUSDESK_EXE [gtest flags]\n", argv[0]);
        return 2;
    }
    busdeskExe = fs::absolute(argv[1]);
    return RUN_ALL_TESTS();
}
