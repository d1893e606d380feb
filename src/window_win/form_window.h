#pragma once

#include <windows.h>

namespace busdesk::win {

inline constexpr wchar_t kFormWindowClass[] = L"TForm1";

// Registers the form's window class once, its messages going to `procedure`, with the bus icon
// and the button face behind the controls.
void registerFormWindowClass(WNDPROC procedure);

}  // namespace busdesk::win
