#pragma once

#include <algorithm>
#include <chrono>

namespace busdesk {

// A lock asked for in a shared folder is asked for without waiting, and asked for again after a
// pause while another desk holds it. A lock that waits at the server is granted by the
// server's own wake-up when the holder lets go, and Samba 4.17 granted two desks' waiting
// locks at that moment together, an exclusive one beside a shared one or another exclusive one,
// so that two adds wrote in one place; a lock asked for without waiting is decided at once,
// against the locks held then. The pause starts at 1 ms and doubles up to 50 ms: an add holds
// the lock for a few milliseconds on a disk, tens of them over a network.
inline std::chrono::milliseconds pauseBeforeAskingAgain(std::chrono::milliseconds last) {
    constexpr std::chrono::milliseconds kFirst{1};
    constexpr std::chrono::milliseconds kLongest{50};
    return last.count() == 0 ? kFirst : std::min(last * 2, kLongest);
}

}  // namespace busdesk
