#pragma once

#include <QIcon>

// How the desktop knows busdesk's window: its class (the desktop entry's StartupWMClass), the
// desktop entry it belongs to, and the bus icon of the menu entry.
inline constexpr const char* kWindowClass = "busdesk";
inline constexpr const char* kDesktopEntry = BUSDESK_APP_ID;  // from cmake/Identity.cmake

// Gives the application the window class and desktop entry above; call it after the
// application object is made and before any window is shown.
void setDesktopIdentity();

// The bus icon, drawn from the menu entry's SVG at the sizes a task bar asks for.
QIcon busIcon();
