// busdesk.exe copied into a folder of its own, as a desk unpacks it from the zip into Downloads,
// with DLLs planted beside it under the names of DLLs that the program and its file dialogs
// load by name (planted_dll.cpp). Started in that folder, it opens its Open dialog and closes:
// none of the planted DLLs may have been loaded.
// Usage: busdesk_planted_dll_test BUSDESK_EXE PLANTED_DLL [gtest flags]
#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../support/temp_dir.h"
#include "../support/utf16.h"
#include "form/form_table.h"
#include "form_controls.h"
#include "program_process.h"
#include "user_input.h"

namespace {

namespace fs = std::filesystem;
using busdesk::form::ControlId;
using namespace user_input;

fs::path busdeskExe;
fs::path plantedDll;

// DLLs that the file dialog's code loads by name once the program runs, and that Wine's loader
// takes from the program's folder when it finds them there, as Windows does with any DLL that
// is not among its KnownDLLs: shcore.dll, loaded by shlwapi for the dialog (a KnownDLL only
// from Windows 10 on). Wine takes the others that the dialog loads (comdlg32, shell32, shlwapi)
// as its own builtin DLLs wherever it finds them, and Windows from System32 alone.
const std::vector<std::wstring> kPlantedNames = {
    L"shcore.dll",
};

// The folders that the process has each of the DLLs loaded from, by the DLL's name in lower
// case; none for a DLL it has not loaded.
std::vector<std::pair<std::wstring, fs::path>> loadedModules(DWORD process) {
    std::vector<std::pair<std::wstring, fs::path>> modules;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return modules;
    }
    MODULEENTRY32W module{};
    module.dwSize = sizeof module;
    for (BOOL more = Module32FirstW(snapshot, &module); more;
         more = Module32NextW(snapshot, &module)) {
        std::wstring name = module.szModule;
        CharLowerW(name.data());
        modules.emplace_back(name, fs::path(module.szExePath).parent_path());
    }
    CloseHandle(snapshot);
    return modules;
}

std::wstring traceOf(const std::wstring& name) {
    return name + L".loaded";
}

TEST(PlantedDll, NoneIsLoadedByTheProgramOrItsFileDialog) {
    busdesk::support::TempDir folder;
    const fs::path exe = folder.path() / L"busdesk.exe";
    fs::copy_file(busdeskExe, exe);
    for (const std::wstring& name : kPlantedNames) {
        fs::copy_file(plantedDll, folder.path() / name);
    }

    {
        ProgramProcess program(exe);
        ASSERT_TRUE(program.started()) << "busdesk.exe starts";
        HWND form = program.form();
        ASSERT_NE(form, nullptr) << "its window comes up";

        click(GetDlgItem(form, busdesk::win::commandIdOf(ControlId::Button3)));
        HWND dialog = waitForDialog(GetWindowThreadProcessId(form, nullptr));
        ASSERT_NE(dialog, nullptr) << "Open shows a dialog";
        EXPECT_TRUE(GetDlgItem(dialog, cmb13) != nullptr || GetDlgItem(dialog, edt1) != nullptr)
            << "the dialog is the file dialog";
        // Each planted name is one the dialog does load: from the system, not from beside it.
        std::vector<std::pair<std::wstring, fs::path>> modules;
        const auto find = [&](const std::wstring& name) {
            return std::ranges::find(modules, name, &decltype(modules)::value_type::first);
        };
        waitUntil([&] {
            modules = loadedModules(program.id());
            return std::ranges::all_of(kPlantedNames, [&](const std::wstring& name) {
                return find(name) != modules.end();
            });
        });
        for (const std::wstring& name : kPlantedNames) {
            const auto loaded = find(name);
            if (loaded == modules.end()) {
                ADD_FAILURE() << "the dialog loads no " << busdesk::support::toUtf8(name)
                              << ", so planting it shows nothing";
            } else {
                EXPECT_FALSE(fs::equivalent(loaded->second, folder.path()))
                    << "the dialog took " << busdesk::support::toUtf8(name)
                    << " from busdesk.exe's folder";
            }
        }
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }))
            << "the dialog closes";

        PostMessageW(form, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.exitCode(), 0U) << "busdesk.exe ends of itself";
    }

    for (const std::wstring& name : kPlantedNames) {
        EXPECT_FALSE(fs::exists(folder.path() / traceOf(name)))
            << "the DLL planted as " << busdesk::support::toUtf8(name) << " ran in busdesk.exe";
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BUSDESK_EXE PLANTED_DLL [gtest flags]\n", argv[0]);
        return 2;
    }
    busdeskExe = fs::absolute(argv[1]);
    plantedDll = fs::absolute(argv[2]);
    return RUN_ALL_TESTS();
}
