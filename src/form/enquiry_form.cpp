/*
 * Turns the form's events into commands and reports each one as an Outcome for the window to
 * apply. A click is matched to its handler, the handler passes its command to run, and run calls
 * it through runCommand, which shows a thrown failure in the error box. The handlers share one
 * EnquiryState, so a file opened by one is the file the next works on.
 */
#include "form/enquiry_form.h"

#include "commands/enquiry_commands.h"
#include "commands/messages.h"

namespace busdesk::form {

// EnquiryState keeps a reference to `calls`, so that object must outlive the form, as the window
// must.
EnquiryForm::EnquiryForm(EnquiryWindow& window, FileCalls& calls)
    : window_(window), state_(std::make_unique<EnquiryState>(calls)) {}

EnquiryForm::~EnquiryForm() = default;

template <typename Command>
Outcome EnquiryForm::run(Command command) {
    const bool ranToEnd = runCommand(window_, *state_, command);
    // Built after the command, since the tooltip is read from the state the command leaves behind,
    // also when it failed.
    Outcome outcome = unchanged();
    outcome.ranToEnd = ranToEnd;
    return outcome;
}

Outcome EnquiryForm::unchanged() const {
    Outcome outcome;
    outcome.recordsFileTip = recordsFileTip(*state_);
    return outcome;
}

Outcome EnquiryForm::FormCreate() {
    Outcome outcome = run(startUp);
    outcome.focus = kStartingFocus;
    return outcome;
}

Outcome EnquiryForm::Button1Click() {
    // A refusal returns normally, so ranToEnd alone cannot tell it from a stored trip; the count
    // can. With 4 trips before and 5 after, the focus moves to Edit1; with 4 and 4 it stays.
    const std::int32_t tripsBefore = state_->TripCount;
    Outcome outcome = run(addTrip);
    // A stored trip empties the fields: the next one is typed from the bus number on. A refused
    // or failed trip leaves the focus where the operator was.
    if (outcome.ranToEnd && state_->TripCount > tripsBefore) {
        outcome.focus = ControlId::Edit1;
    }
    return outcome;
}

Outcome EnquiryForm::Button2Click() {
    return run(createRecordsFile);
}

Outcome EnquiryForm::Button3Click() {
    return run(openRecordsFile);
}

Outcome EnquiryForm::Button4Click() {
    return run(searchRoutes);
}

Outcome EnquiryForm::Button5Click() {
    return run(saveResults);
}

Outcome EnquiryForm::click(ControlId control) {
    switch (control) {
        case ControlId::Button1:
            return Button1Click();
        case ControlId::Button2:
            return Button2Click();
        case ControlId::Button3:
            return Button3Click();
        case ControlId::Button4:
            return Button4Click();
        case ControlId::Button5:
            return Button5Click();
        case ControlId::BitBtn1: {  // the close kind of button: no handler of the program's
            Outcome closes = unchanged();
            closes.closesWindow = true;
            return closes;
        }
        default:
            return unchanged();
    }
}

std::string recordsFileTip(const EnquiryState& state) {
    // The name alone does not prove an open file: the commands store it before they create or open
    // the file, and either step may throw.
    return state.RecordsFile.isOpen() ? state.RecordsFileName
                                      : std::string(message::kNoRecordsFileTip);
}

}  // namespace busdesk::form
