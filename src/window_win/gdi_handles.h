#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

// Owning handles for what the window makes of the system's drawing objects, let go of once.
namespace busdesk::win {

struct DeleteGdiObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DestroyIconHandle {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};

using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, DeleteGdiObject>;
using IconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, DestroyIconHandle>;

}  // namespace busdesk::win
