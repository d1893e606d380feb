#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace busdesk::support {

// Waits until `done` holds, looking again every few milliseconds; false when it still does not
// after `seconds`. A test waits for what it needs this way, never for a fixed time.
inline bool waitUntil(const std::function<bool()>& done, int seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace busdesk::support
