#include <vector>

#include "commands/enquiry_commands.h"
#include "commands/messages.h"
#include "trip/cp1251.h"
#include "trip/time_text.h"

namespace busdesk {

void searchRoutes(EnquiryWindow& window, EnquiryState& state) {
    window.clearList();
    const std::string wantedDestination =
        toCp1251(window.fieldText(Field::Edit6)).substr(0, kTextCapacity);
    const std::string wantedTime = toCp1251(window.fieldText(Field::Edit7));
    state.FoundCount = 0;
    takeInOtherDesksTrips(window, state);

    if (!passesCharacterTest(wantedTime) || !passesColonTest(wantedTime)) {
        window.showMessage(message::kBadTime);
        return;
    }

    // The destination must match exactly: case, spaces and punctuation all count.
    std::vector<int> matches;
    for (int slot = 1; slot <= state.TripCount; ++slot) {
        if (state.TripTable[slot].Destination.bytes() == wantedDestination) {
            matches.push_back(slot);
        }
    }
    if (matches.empty()) {
        window.addListLine(message::kNothingFound);
        return;
    }
    // The time's range is tested only once something matched.
    if (!passesRangeTest(wantedTime)) {
        window.showMessage(message::kBadTime);
        return;
    }

    // In slot order, which is the order of loading and adding. A stored arrival that is not a
    // time (only a foreign file holds one) throws here; the lines added before it stay.
    for (int slot : matches) {
        const TTripRecord& trip = state.TripTable[slot];
        if (arrivesNoLaterThan(trip.ArrivalTime.bytes(), wantedTime)) {
            window.addListLine(routeLine(trip));
            ++state.FoundCount;
        }
    }
    if (state.FoundCount == 0) {
        window.addListLine(message::kNothingFound);
    }
}

}  // namespace busdesk
