/*
 * Lets a test drive the commands through an in-memory window: it types into the fields, runs a
 * command on the desk, then checks the window, the state or the files left in dir.
 */
#pragma once

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "trips.h"
#include "working_desk.h"

namespace busdesk::support {

// A working desk and a folder for files, for a test of the commands.
class CommandTest : public ::testing::Test {
  protected:
    void run(WorkingDesk::Command command) { desk.run(command); }

    void createFile(const std::string& name) { desk.create(name); }
    void openFile(const std::string& name) { desk.open(name); }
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
    WorkingDesk desk;
    // This and state are bound through desk, so desk must stay declared above them: members are
    // initialised in declaration order.
    FakeWindow& window = desk.window;
    EnquiryState& state = desk.state;
};

}  // namespace busdesk::support
