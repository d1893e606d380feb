// The Windows file layer's faults that can be made to happen, as the user sees them: Create or
// Open through the commands, and the error box's text.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "../support/command_fixture.h"
#include "../support/utf16.h"
#include "child_process.h"

namespace busdesk::core_win_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::vector<std::uint8_t> kOldBytes = support::recordsFileBytes(2);

// A folder for one case and what the case leaves standing in it until the end.
class FaultScene {
  public:
    explicit FaultScene(const support::TempDir& dir) : dir_(dir) {}
    ~FaultScene() {
        if (held_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(held_);
        }
        if (!readOnly_.empty()) {
            ::SetFileAttributesW(readOnly_.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }
    FaultScene(const FaultScene&) = delete;
    FaultScene& operator=(const FaultScene&) = delete;

    std::string missingFile() const { return dir_.file("missing.dat"); }
    std::string inMissingFolder() const { return dir_.file("missing") + "\\trips.dat"; }
    std::string folder() const { return dir_.path().string(); }

    // A records file with the read-only attribute.
    std::string readOnlyFile() {
        const std::string name = existingFile("read-only.dat");
        readOnly_ = support::toWide(name);
        ::SetFileAttributesW(readOnly_.c_str(), FILE_ATTRIBUTE_READONLY);
        return name;
    }

    // A records file that another program has open and shares with nobody, as an editor that
    // locks what it opens does. Sharing is checked per open, whichever process holds the file,
    // so holding it here is what another program's holding is.
    std::string heldFile() {
        const std::string name = existingFile("held.dat");
        held_ = ::CreateFileW(support::toWide(name).c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        return name;
    }

    // Whether the read-only file made here, if any, keeps writers out. Wine keeps the attribute
    // as the Unix file's write permission, which root's rights pass over.
    bool readOnlyHolds() const {
        if (readOnly_.empty()) {
            return true;
        }
        const HANDLE handle = ::CreateFileW(readOnly_.c_str(), GENERIC_WRITE, 0, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            return true;
        }
        ::CloseHandle(handle);
        return false;
    }

  private:
    std::string existingFile(const char* leaf) const {
        const std::string name = dir_.file(leaf);
        support::writeBytes(name, kOldBytes);
        return name;
    }

    const support::TempDir& dir_;
    HANDLE held_ = INVALID_HANDLE_VALUE;
    std::wstring readOnly_;
};

enum class Command { Create, Open };

struct FaultCase {
    const char* name;
    Command command;
    std::function<std::string(FaultScene&)> pick;  // the name the user picks in the dialog
    const char* errorBox;
    bool fileKept;  // the picked file exists and must keep its bytes

    friend std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.name; }
};

class FileFaults : public support::CommandTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FileFaults, ShowTheirTextAndLeaveNoFileCurrent) {
    const FaultCase& c = GetParam();
    // Trips from an earlier Open, which a failed Create or Open must leave in the table.
    const std::string earlier = dir.file("earlier.dat");
    support::writeBytes(earlier, support::recordsFileBytes(3));
    openFile(earlier);
    ASSERT_EQ(state.TripCount, 3);
    window.addButtonVisible = false;  // so that a command that showed it is seen to

    std::string picked;
    {
        FaultScene scene(dir);
        picked = c.pick(scene);
        if (!scene.readOnlyHolds()) {
            GTEST_SKIP() << "this system lets a writer into a read-only file (Wine run by root)";
        }
        if (c.command == Command::Create) {
            createFile(picked);
        } else {
            openFile(picked);
        }
    }

    EXPECT_THAT(window.errors, ElementsAre(c.errorBox));
    EXPECT_THAT(window.messages, IsEmpty());
    EXPECT_FALSE(window.addButtonVisible);
    EXPECT_FALSE(state.RecordsFile.isOpen());
    EXPECT_EQ(state.TripCount, 3);
    EXPECT_EQ(state.RecordsFileName, picked);
    if (c.fileKept) {
        EXPECT_EQ(support::readBytes(picked), kOldBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FileFaults,
    ::testing::Values(FaultCase{"OpenMissingFile", Command::Open, &FaultScene::missingFile,
                                "File not found.", false},
                      FaultCase{"OpenInMissingFolder", Command::Open, &FaultScene::inMissingFolder,
                                "Invalid filename.", false},
                      FaultCase{"CreateInMissingFolder", Command::Create,
                                &FaultScene::inMissingFolder, "Invalid filename.", false},
                      FaultCase{"OpenReadOnlyFile", Command::Open, &FaultScene::readOnlyFile,
                                "File access denied.", true},
                      FaultCase{"CreateOverReadOnlyFile", Command::Create,
                                &FaultScene::readOnlyFile, "File access denied.", true},
                      FaultCase{"OpenFolder", Command::Open, &FaultScene::folder,
                                "File access denied.", false},
                      FaultCase{"CreateOverFolder", Command::Create, &FaultScene::folder,
                                "File access denied.", false},
                      FaultCase{"OpenFileHeldWithoutSharing", Command::Open, &FaultScene::heldFile,
                                "I/O error 32.", true},
                      FaultCase{"CreateOverFileHeldWithoutSharing", Command::Create,
                                &FaultScene::heldFile, "I/O error 32.", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace busdesk::core_win_tests
