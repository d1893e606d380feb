#pragma once

#include <windows.h>

#include <string>

// What a window of this process or another answers to the messages at or above WM_USER that
// carry a pointer. Windows copies no memory for them between processes, so the pointer they
// carry points into memory lent in the window's own process.
namespace user_input {

// The folder a standard file dialog shows (CDM_GETFOLDERPATH).
std::wstring dialogFolder(HWND dialog);

// The text of a tooltip's tool (TTM_GETTEXTW): the tool `id` of the window `tool`.
std::wstring tipText(HWND tip, HWND tool, UINT_PTR id);

// The tooltip window that `owner` owns, or null.
HWND tipOf(HWND owner);

}  // namespace user_input
