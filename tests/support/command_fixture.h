#pragma once

#include <gtest/gtest.h>

#include "commands/enquiry_commands.h"
#include "fake_window.h"
#include "temp_dir.h"
#include "trips.h"

namespace busdesk::support {

// A started window, its state and a folder for files. Commands run as the window runs them,
// so a failure they throw lands in window.errors.
class CommandTest : public ::testing::Test {
  protected:
    CommandTest() { startUp(window, state); }

    template <typename Command>
    void run(Command command) {
        runCommand(window, state, command);
    }

    void createFile(const std::string& name) {
        window.answers.push_back(name);
        run(createRecordsFile);
    }
    void openFile(const std::string& name) {
        window.answers.push_back(name);
        run(openRecordsFile);
    }
    void add(const std::string& number, const std::string& type, const std::string& destination,
             const std::string& departure, const std::string& arrival) {
        window.typeTrip(number, type, destination, departure, arrival);
        run(addTrip);
    }
    void search(const std::string& destination, const std::string& time) {
        window.typeSearch(destination, time);
        run(searchRoutes);
    }

    TempDir dir;
    FakeWindow window;
    EnquiryState state;
};

}  // namespace busdesk::support
