// A DLL planted beside a program, under the name of one that Windows would otherwise load from
// the system: loaded into any process, it leaves a file named after itself with ".loaded" added
// beside it, and lets the process go on.
#include <windows.h>

#include <string>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        std::wstring trace(MAX_PATH, L'\0');
        trace.resize(GetModuleFileNameW(self, trace.data(), MAX_PATH));
        trace += L".loaded";
        CloseHandle(CreateFileW(trace.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    return TRUE;
}
