/*
 * Pumps messages, offering each to the form's keys before normal dispatch, until WM_QUIT or an
 * error ends the loop.
 */
#include "event_loop.h"

#include "Unit1.h"

namespace busdesk::win {

int runEventLoop(TForm1& form) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!form.handleKey(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

}  // namespace busdesk::win
