#include "commands/enquiry_commands.h"
#include "commands/messages.h"
#include "commands/trip_fields.h"
#include "records/file_error.h"
#include "trip/cp1251.h"
#include "trip/time_text.h"

namespace busdesk {

namespace {

// The time tests that run before any part is converted.
bool passesTextTests(std::string_view time) {
    return passesCharacterTest(time) && passesColonTest(time);
}

}  // namespace

void addTrip(EnquiryWindow& window, EnquiryState& state) {
    const TripTexts texts = tripTextsOf(window);

    // The times are tested as they will be stored: cut to the field's five characters.
    const std::string departure = toCp1251(texts.DepartureTime).substr(0, kTimeCapacity);
    const std::string arrival = toCp1251(texts.ArrivalTime).substr(0, kTimeCapacity);

    // The tests run in this order and only the first that fails is reported.
    const char* refusal = nullptr;
    if (!passesTextTests(departure) || !passesTextTests(arrival) || !passesRangeTest(departure) ||
        !passesRangeTest(arrival)) {
        refusal = message::kBadTime;
    } else if (texts.BusNumber.empty()) {
        refusal = message::kNoBusNumber;
    } else if (texts.BusType.empty()) {
        refusal = message::kNoBusType;
    } else if (texts.Destination.empty()) {
        refusal = message::kNoDestination;
    } else if (state.TripCount >= kTripSlots) {
        refusal = message::kTableFull;
    }
    if (refusal != nullptr) {
        window.showMessage(refusal);
        return;
    }

    // Stored in the table before it is written: if the write fails, the trip stays in the
    // table (a search finds it) and the fields keep their texts for another try.
    TTripRecord trip;
    fillTrip(trip, texts);
    const AddOutcome outcome = state.RecordsFile.add(state.TripTable, state.TripCount, trip);
    if (!outcome.stored) {
        // The other desks' trips took the last slots: the refusal says all there is to say.
        if (outcome.takenIn.startedOver) {
            window.showMessage(message::kFileChanged);
        }
        window.showMessage(message::kTableFull);
        state.OverLimitTold = true;
        return;
    }
    showTripTexts(window, {});
    tellWhatWasTakenIn(window, state, outcome.takenIn);
    // The trip is on the disk, but the lock could not be let go: told as the failure it is.
    throwIfFailed(outcome.unlockFailure);
}

}  // namespace busdesk
