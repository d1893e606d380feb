#pragma once

#include <windows.h>

namespace busdesk::win {

// The address of a function of one of Windows' own DLLs, which is loaded from System32 by its
// full path on the first call and stays loaded. The file dialogs' DLLs are loaded so, when the
// first dialog opens: imported as usual, Windows would load and start them, and whatever they
// load in turn, before the program's first line, searching its own folder first and at the cost
// of most of the start-up's time and memory beyond an empty window's. Throws std::runtime_error
// where the DLL or the function is missing.
FARPROC systemFunctionAddress(const wchar_t* dll, const char* function);

// `address`, as GetProcAddress gives it, as a pointer of the function's own type; null stays
// null.
template <class FunctionPointer>
FunctionPointer functionAt(FARPROC address) {
    // Through void (*)() so that the compiler accepts the change of type; the name fixes it.
    return reinterpret_cast<FunctionPointer>(reinterpret_cast<void (*)()>(address));
}

// systemFunctionAddress as a pointer to the function's own type:
// systemFunction<decltype(CoTaskMemFree)>.
template <class Function>
Function* systemFunction(const wchar_t* dll, const char* function) {
    return functionAt<Function*>(systemFunctionAddress(dll, function));
}

// A function of a DLL every program has loaded (kernel32, user32), asked for by name so that the
// program still starts on a Windows that lacks it; null there.
template <class FunctionPointer>
FunctionPointer loadedFunction(const wchar_t* dll, const char* function) {
    return functionAt<FunctionPointer>(GetProcAddress(GetModuleHandleW(dll), function));
}

}  // namespace busdesk::win
