// The Windows file layer's faults that can be made to happen, as the user sees them: Create or
// Open through the commands, and the error box's text. And the names past Windows' old limit
// of 260 characters, which must not be a fault at all.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../support/command_fixture.h"
#include "../support/utf16.h"
#include "child_process.h"
#include "records/windows_names.h"
#include "trip/cp1251.h"

namespace busdesk::core_win_tests {
namespace {

using support::toUtf8;
using support::toWide;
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

// Folders nested below the test's folder until the path of a file in them is longer than
// Windows' old limit of 260 characters, made and removed as Windows takes such paths: whole,
// after \\?\.
class LongFolder {
  public:
    explicit LongFolder(const support::TempDir& dir) : path_(dir.path().string()) {
        for (int i = 0; path_.size() <= 300; ++i) {
            path_ += "\\folder-" + std::to_string(i) + "-" + std::string(50, 'x');
            made_.push_back(longForm(path_));
            if (!::CreateDirectoryW(made_.back().c_str(), nullptr)) {
                made_.pop_back();
                return;
            }
        }
    }
    ~LongFolder() {
        for (const std::wstring& file : files_) {
            ::DeleteFileW(file.c_str());
        }
        for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder) {
            ::RemoveDirectoryW(folder->c_str());
        }
    }
    LongFolder(const LongFolder&) = delete;
    LongFolder& operator=(const LongFolder&) = delete;

    // A file in the deepest folder, removed with the folders.
    std::string file(const std::string& leaf, const char* separator = "\\") {
        files_.push_back(longForm(path_ + "\\" + leaf));
        return path_ + separator + leaf;
    }

    // The bytes of a file named by file(), which the program may still have open.
    static std::vector<std::uint8_t> bytesOf(const std::string& name) {
        std::vector<std::uint8_t> bytes;
        const HANDLE file =
            ::CreateFileW(longForm(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return bytes;
        }
        std::uint8_t chunk[4096];
        DWORD got = 0;
        while (::ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        ::CloseHandle(file);
        return bytes;
    }

    bool made() const { return path_.size() > 300; }

  private:
    static std::wstring longForm(std::string path) {
        for (char& c : path) {
            c = c == '/' ? '\\' : c;
        }
        return L"\\\\?\\" + toWide(path);
    }

    std::string path_;
    std::vector<std::wstring> made_;
    std::vector<std::wstring> files_;
};

class LongPaths : public support::CommandTest {};

// Create, two adds, Open and Save, with a records file and a results file whose full paths are
// longer than 260 characters: one named with '\\' throughout, as the file dialogs name files,
// the other with a '/' in it, as a name typed by hand may have.
TEST_F(LongPaths, RecordsAndResultsFilesWorkPastTheOldLimit) {
    LongFolder folder(dir);
    ASSERT_TRUE(folder.made()) << "error " << ::GetLastError();
    const std::string records = folder.file("Расписание.dat");
    const std::string results = folder.file("results.txt", "/");
    ASSERT_GT(records.size(), 260u);

    createFile(records);
    add("12", "городской", "Москва", "7:05", "9:40");
    add("7", "экспресс", "Москва", "8:00", "8:50");
    openFile(records);
    search("Москва", "12:00");
    window.answers.push_back(results);
    run(saveResults);

    EXPECT_THAT(window.errors, IsEmpty());
    ASSERT_EQ(state.TripCount, 2);
    const TTripRecord trips[] = {support::trip("12", "городской", "Москва", "7:05", "9:40"),
                                 support::trip("7", "экспресс", "Москва", "8:00", "8:50")};
    std::vector<std::uint8_t> recordsBytes;
    for (int slot = 1; slot <= 2; ++slot) {
        const TRecordImage image = recordImage(trips[slot - 1]);
        EXPECT_EQ(recordImage(state.TripTable[slot]), image) << "slot " << slot;
        recordsBytes.insert(recordsBytes.end(), image.begin(), image.end());
    }
    EXPECT_EQ(LongFolder::bytesOf(records), recordsBytes);
    const std::string lines = toCp1251(
        "12 городской Москва 7:05 9:40\r\n"
        "7 экспресс Москва 8:00 8:50\r\n");
    EXPECT_EQ(LongFolder::bytesOf(results), std::vector<std::uint8_t>(lines.begin(), lines.end()));
}

// Wine opens a path past the old limit as it is, as Windows does only for a program that says
// it is long path aware on a system that allows it; so the form that every Windows opens is
// checked as a name.
TEST(LongPathNames, AreWholeAfterThePrefix) {
    std::string deep;  // 4 x 70 characters of folders
    for (char letter : {'a', 'b', 'c', 'd'}) {
        deep += "folder-" + std::string(62, letter) + "\\";
    }
    const struct {
        std::string name;
        std::string wanted;
    } cases[] = {
        {"C:\\trips\\trips.dat", "C:\\trips\\trips.dat"},
        {"C:/trips/./trips.dat", "C:/trips/./trips.dat"},
        {"C:\\" + deep + "trips.dat", "\\\\?\\C:\\" + deep + "trips.dat"},
        {"C:/" + deep + "spare/../Расписание.dat", "\\\\?\\C:\\" + deep + "Расписание.dat"},
        {"\\\\depot\\timetables\\" + deep + "trips.dat",
         "\\\\?\\UNC\\depot\\timetables\\" + deep + "trips.dat"},
        {"\\\\?\\C:\\" + deep + "trips.dat", "\\\\?\\C:\\" + deep + "trips.dat"},
    };
    for (const auto& c : cases) {
        std::wstring wide;
        ASSERT_TRUE(systemFileName(c.name, wide)) << c.name;
        EXPECT_EQ(toUtf8(wide), c.wanted) << c.name;
    }
    std::wstring wide;
    EXPECT_FALSE(systemFileName("C:\\\xFF.dat", wide));
}

}  // namespace
}  // namespace busdesk::core_win_tests
