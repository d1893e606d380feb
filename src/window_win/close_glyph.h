#pragma once

#include <windows.h>

namespace busdesk::win {

// The system's close glyph (the cross of the caption's close button, from the Marlett font),
// drawn at `size` pixels square so that it stays sharp at every scale. The caller destroys it.
HICON makeCloseGlyph(int size);

}  // namespace busdesk::win
