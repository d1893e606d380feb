// Create and Save report success only once the new file is on the disk under its name: its own
// sync and its folder's are asked for, and either one failing is the command's failure, with
// its text in the error box, and no records file current after a failed Create. (A folder that
// may not be opened for its sync is no failure: the file calls give none to sync.)

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>

#include "../support/command_fixture.h"
#include "../support/failing_calls.h"

namespace busdesk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class Command { Create, Save };

struct SyncFault {
    const char* name;
    Command command;
    bool folder;  // the folder's sync fails, not the file's
    int code;
    const char* errorBox;

    friend std::ostream& operator<<(std::ostream& out, const SyncFault& c) { return out << c.name; }
};

class NewFileSync : public ::testing::Test {
  protected:
    support::TempDir dir;
    support::FailingCalls calls;
    support::WorkingDesk desk{calls};
    std::string name = dir.file("new file.dat");

    void save(const std::string& file) {
        desk.window.typeSearch("Москва", "24:00");
        desk.run(searchRoutes);
        desk.window.answers.push_back(file);
        desk.run(saveResults);
    }
};

TEST_F(NewFileSync, CreateAndSaveSyncTheNewFileAndItsFolder) {
    desk.create(name);
    save(dir.file("results.txt"));
    EXPECT_THAT(desk.window.errors, IsEmpty());
    EXPECT_EQ(calls.foldersSynced, 2);
}

class NewFileSyncFaults : public NewFileSync, public ::testing::WithParamInterface<SyncFault> {};

TEST_P(NewFileSyncFaults, FailTheCommandWithTheirText) {
    const SyncFault& c = GetParam();
    (c.folder ? calls.folderSyncFailure : calls.syncFailure) = c.code;
    if (c.command == Command::Create) {
        desk.create(name);
        EXPECT_FALSE(desk.state.RecordsFile.isOpen());
        EXPECT_FALSE(desk.window.addButtonVisible);
    } else {
        save(name);
    }
    EXPECT_THAT(desk.window.errors, ElementsAre(c.errorBox));
    EXPECT_THAT(desk.window.messages, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, NewFileSyncFaults,
    ::testing::Values(SyncFault{"CreateFileSync", Command::Create, false, 1234, "I/O error 1234."},
                      SyncFault{"CreateFolderSync", Command::Create, true, 1234, "I/O error 1234."},
                      SyncFault{"CreateFolderSyncIoError", Command::Create, true,
                                file_code::kSystemErrorBase + EIO, "I/O error 1005."},
                      SyncFault{"SaveFileSync", Command::Save, false, file_code::kDiskFull,
                                "Disk full."},
                      SyncFault{"SaveFolderSync", Command::Save, true, 1234, "I/O error 1234."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace busdesk
