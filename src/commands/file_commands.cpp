/*
 * Puts the window into its starting state and ties the trip table to a records file. Create and
 * Open ask for a name, hand it to RecordsFile and then show the add button. Open fills the table
 * from its start, while takeInOtherDesksTrips continues from TripCount before a search. Both paths
 * share OverLimitTold, so that the warning about a file too long for the table is not repeated.
 */
#include "commands/enquiry_commands.h"
#include "commands/messages.h"

namespace busdesk {

void startUp(EnquiryWindow& window, EnquiryState& state) {
    for (Field field : {Field::Edit1, Field::Edit2, Field::Edit3, Field::Edit4, Field::Edit5,
                        Field::Edit6, Field::Edit7}) {
        window.setFieldText(field, "");
    }
    window.clearList();
    window.setAddButtonVisible(false);
    // Slots are used from 1 up to TripCount, so zero empties the table without touching its
    // records.
    state.TripCount = 0;
}

// A cancelled dialog changes nothing: the current file, the table and the button stay.

void createRecordsFile(EnquiryWindow& window, EnquiryState& state) {
    const auto name = window.askRecordsFileName(RecordsDialog::Create);
    if (!name) {
        return;
    }
    state.RecordsFileName = *name;
    state.RecordsFile.create(*name);
    state.OverLimitTold = false;
    window.setAddButtonVisible(true);
}

void openRecordsFile(EnquiryWindow& window, EnquiryState& state) {
    const auto name = window.askRecordsFileName(RecordsDialog::Open);
    if (!name) {
        return;
    }
    state.RecordsFileName = *name;
    state.RecordsFile.open(*name);
    // Zeroed before the load, which fills the slots after TripCount; otherwise the new file's
    // trips would follow those of the file before.
    state.TripCount = 0;
    state.OverLimitTold = false;
    const TakenIn takenIn = state.RecordsFile.load(state.TripTable, state.TripCount);
    window.setAddButtonVisible(true);
    if (takenIn.moreThanFits) {
        window.showMessage(message::kFileOverLimit);
        state.OverLimitTold = true;
    }
}

void tellWhatWasTakenIn(EnquiryWindow& window, EnquiryState& state, const TakenIn& takenIn) {
    // Tested first because it clears the flag: a replaced file that is also too long gives both
    // messages, even if the limit was told before.
    if (takenIn.startedOver) {
        window.showMessage(message::kFileChanged);
        state.OverLimitTold = false;
    }
    if (takenIn.moreThanFits && !state.OverLimitTold) {
        window.showMessage(message::kMoreThanTheTableTakes);
        state.OverLimitTold = true;
    }
}

void takeInOtherDesksTrips(EnquiryWindow& window, EnquiryState& state) {
    if (!state.RecordsFile.isOpen()) {
        return;
    }
    tellWhatWasTakenIn(window, state, state.RecordsFile.load(state.TripTable, state.TripCount));
}

}  // namespace busdesk
