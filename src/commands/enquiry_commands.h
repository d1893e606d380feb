#pragma once

#include <exception>

#include "commands/enquiry_state.h"
#include "commands/enquiry_window.h"
#include "commands/error_box.h"

namespace busdesk {

// The commands behind the window's buttons. Each reads the window's fields, works on the state
// and speaks back through the window. A refusal shows its message and changes nothing; a
// failure below that (a file error, a time part that is not a number) throws, leaving done
// what was done before it.

void startUp(EnquiryWindow& window, EnquiryState& state);            // the window is created
void createRecordsFile(EnquiryWindow& window, EnquiryState& state);  // "Создать"
void openRecordsFile(EnquiryWindow& window, EnquiryState& state);    // "Открыть"
void addTrip(EnquiryWindow& window, EnquiryState& state);            // "Записать"
void searchRoutes(EnquiryWindow& window, EnquiryState& state);  // "Обработать данные"
void saveResults(EnquiryWindow& window, EnquiryState& state);  // "Сохранить"

// Several desks may share one records file. Before a search, the trips other desks have
// added since this desk last loaded or added are taken into the next slots of its table; an
// add takes them in too, under its lock. The operator is told, once, of a file that was
// replaced under the desk and loaded again, and of a file that holds more than the table
// takes.
void takeInOtherDesksTrips(EnquiryWindow& window, EnquiryState& state);
void tellWhatWasTakenIn(EnquiryWindow& window, EnquiryState& state, const TakenIn& takenIn);

// Runs a command and shows any failure it throws in the error box, its text made as the box
// shows it, so that nothing escapes into the window's event loop. Returns false when the
// command ended in a failure.
template <typename Command>
bool runCommand(EnquiryWindow& window, EnquiryState& state, Command command) {
    try {
        command(window, state);
        return true;
    } catch (const std::exception& failure) {
        window.showError(errorBoxText(failure.what()));
        return false;
    }
}

}  // namespace busdesk
