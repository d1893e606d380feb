#pragma once

#include <QIcon>

// How the desktop knows busdesk's window: its class (the desktop entry's StartupWMClass), the
// desktop entry it belongs to, and the bus icon of the menu entry.
inline constexpr const char* kWindowClass = BUSDESK_WINDOW_CLASS;  // from cmake/Identity.cmake
inline constexpr const char* kDesktopEntry = BUSDESK_APP_ID;       // from cmake/Identity.cmake
// The sizes the bus icon is drawn at, in pixels (src/window/CMakeLists.txt).
inline constexpr int kIconSizes[] = {BUSDESK_ICON_SIZES};

// Gives the application the window class and desktop entry above; call it after the
// application object is made and before any window is shown.
void setDesktopIdentity();

// The bus icon, drawn from the menu entry's SVG at the sizes a task bar asks for.
QIcon busIcon();
