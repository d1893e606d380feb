#pragma once

#include <windows.h>

#include "form_controls.h"

// The form's window class and the look of its labels.
namespace busdesk::win {

inline constexpr wchar_t kFormWindowClass[] = L"TForm1";

// Registers the form's window class once, its messages going to `procedure`, with the bus icon
// and the button face behind the controls.
void registerFormWindowClass(WNDPROC procedure);

// The answer to WM_CTLCOLORSTATIC: a label of the form in its colours on the button face, or 0
// for any other control.
LRESULT labelColours(const FormControls& controls, HDC dc, HWND label);

}  // namespace busdesk::win
