#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "commands/enquiry_commands.h"
#include "fake_window.h"
#include "form/enquiry_form.h"

namespace busdesk::support {

// One desk at work: a window without a screen and the form's own behaviour, started as the
// window starts it, each command run through the handler of the button it is bound to, so a
// failure it throws lands in window.errors as the window's edge catches it.
struct WorkingDesk {
    using Command = void (*)(EnquiryWindow&, EnquiryState&);

    explicit WorkingDesk(FileCalls& calls = FileCalls::system()) : form(window, calls) {
        form.FormCreate();
    }

    // Clicks the button that runs `command`.
    form::Outcome run(Command command) { return form.click(buttonOf(command)); }
    void open(const std::string& name) {
        window.answers.push_back(name);
        run(openRecordsFile);
    }
    void create(const std::string& name) {
        window.answers.push_back(name);
        run(createRecordsFile);
    }
    void add(const TTripRecord& trip) {
        window.typeTrip(trip);
        run(addTrip);
    }

    static form::ControlId buttonOf(Command command) {
        using form::ControlId;
        const std::pair<Command, ControlId> kButtons[] = {
            {addTrip, ControlId::Button1},         {createRecordsFile, ControlId::Button2},
            {openRecordsFile, ControlId::Button3}, {searchRoutes, ControlId::Button4},
            {saveResults, ControlId::Button5},
        };
        for (const auto& [bound, button] : kButtons) {
            if (bound == command) {
                return button;
            }
        }
        throw std::logic_error("no button runs that command");
    }

    FakeWindow window;
    form::EnquiryForm form;
    EnquiryState& state = form.state();
};

}  // namespace busdesk::support
