#pragma once

#include <memory>
#include <string>

#include "commands/enquiry_commands.h"
#include "fake_window.h"

namespace busdesk::support {

// One desk at work: a started window and its state, driven through the commands as the window
// drives them, so a failure they throw lands in window.errors. The state, with its whole trip
// table, lives on the heap, so a desk fits any stack.
struct WorkingDesk {
    explicit WorkingDesk(FileCalls& calls = FileCalls::system())
        : ownState(std::make_unique<EnquiryState>(calls)), state(*ownState) {
        startUp(window, state);
    }

    template <typename Command>
    void run(Command command) {
        runCommand(window, state, command);
    }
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

    FakeWindow window;
    std::unique_ptr<EnquiryState> ownState;
    EnquiryState& state;
};

}  // namespace busdesk::support
