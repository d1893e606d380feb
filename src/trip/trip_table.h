#pragma once

#include <array>
#include <cassert>

#include "trip/trip_record.h"

namespace busdesk {

inline constexpr int kTripSlots = 100;

// The timetable in memory: slots numbered 1 to 100. Which of them are in use is TripCount's
// business; slots above it may still hold trips of an earlier load, and nothing reads them.
class TTripTable {
  public:
    TTripRecord& operator[](int slot) {
        assert(slot >= 1 && slot <= kTripSlots);
        return slots_[slot - 1];
    }
    const TTripRecord& operator[](int slot) const {
        assert(slot >= 1 && slot <= kTripSlots);
        return slots_[slot - 1];
    }

    // The bytes of the slots from `slot` onwards, each the 780-byte image of its record.
    void* slotBytes(int slot) {
        assert(slot >= 1 && slot <= kTripSlots);
        return &slots_[slot - 1];
    }

  private:
    std::array<TTripRecord, kTripSlots> slots_{};
};

}  // namespace busdesk
