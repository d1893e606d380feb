// Files that cannot be opened, made so for real: a folder, a missing folder, a read-only file
// (by its permissions and by a read-only mount) and a process with no descriptor left, or one
// too few. The
// user sees the failure's text in the error box; the table, and every file, stay as they were.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <ostream>

#include "../support/command_fixture.h"
#include "child_process.h"
#include "child_rights.h"

namespace busdesk {
namespace {

using support::recordsFileBytes;
using support::Reporter;
using support::writeBytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class Fault { None, NoRootRights, ReadOnlyMount, NoFreeDescriptor, OneFreeDescriptor };
enum class Command { Open, Create, Save };

struct OpenFaultCase {
    const char* name;
    Fault fault;
    Command command;
    const char* target;  // the name the user picks, inside the test's folder
    const char* shown;   // what reaches the error box; "" when the command succeeds
    const char* boxText;

    friend std::ostream& operator<<(std::ostream& out, const OpenFaultCase& c) {
        return out << c.name;
    }
};

// Every file and folder under `root`, with the bytes of each file.
std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        entries[entry.path().string()] =
            entry.is_directory() ? "<folder>" : support::readText(entry.path().string());
    }
    return entries;
}

class OpenFaultTest : public support::CommandTest,
                      public ::testing::WithParamInterface<OpenFaultCase> {
  protected:
    void SetUp() override {
        // Nobody must be able to reach the files, so that only their own bits say no.
        std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
        writeBytes(dir.file("loaded.dat"), recordsFileBytes(2));
        writeBytes(dir.file("trips.dat"), recordsFileBytes(3));
        writeBytes(dir.file("readonly.dat"), recordsFileBytes(3));
        ::chmod(dir.file("readonly.dat").c_str(), 0444);
        writeBytes(dir.file("writable.dat"), recordsFileBytes(3));
        ::chmod(dir.file("writable.dat").c_str(), 0666);
        std::filesystem::create_directory(dir.file("folder"));
        std::filesystem::create_directory(dir.file("mounted"));
        writeBytes(dir.file("mounted/trips.dat"), recordsFileBytes(3));
    }

    std::string arrange(Fault fault) {
        switch (fault) {
            case Fault::None:
                return "";
            case Fault::NoRootRights:
                return support::dropRootRights();
            case Fault::ReadOnlyMount:
                if (std::string why = support::enterPrivateMounts(); !why.empty()) {
                    return why;
                }
                return support::remountReadOnly(dir.file("mounted"));
            case Fault::NoFreeDescriptor:
                return support::useUpFileDescriptors();
            case Fault::OneFreeDescriptor:
                // Create closes the current records file first, which frees the one.
                return support::leaveFileDescriptors(0);
        }
        return "unknown fault";
    }

    void runCommandOn(Command command, const std::string& name) {
        window.answers.push_back(name);
        switch (command) {
            case Command::Open:
                run(openRecordsFile);
                break;
            case Command::Create:
                run(createRecordsFile);
                break;
            case Command::Save:
                run(saveResults);
                break;
        }
    }
};

TEST_P(OpenFaultTest, ShowsTheFailureAndChangesNothing) {
    const OpenFaultCase& c = GetParam();
    const auto before = snapshot(dir.path());

    const support::ChildReport report = support::runInChild([&](Reporter& out) {
        // A failure shown once before the fault: the sanitizer build checks the type of each
        // caught failure, and for a type it has not yet seen it needs a descriptor of its own.
        openFile(dir.file("missing.dat"));
        openFile(dir.file("loaded.dat"));
        search("Москва", "23:59");
        if (const std::string why = arrange(c.fault); !why.empty()) {
            out.skip(why);
            return;
        }
        window.errors.clear();
        runCommandOn(c.command, dir.file(c.target));
        for (const std::string& error : window.errors) {
            out.say("error", error);
        }
        out.say("TripCount", std::to_string(state.TripCount));
        out.say("FoundCount", std::to_string(state.FoundCount));
        out.say("file open", state.RecordsFile.isOpen() ? "yes" : "no");
    });

    if (!report["skip"].empty()) {
        GTEST_SKIP() << "cannot arrange the fault here: " << report["skip"];
    }
    ASSERT_TRUE(report.exitedNormally()) << report["exception"];
    if (*c.shown == '\0') {
        EXPECT_THAT(report.all("error"), IsEmpty());
    } else {
        EXPECT_THAT(report.all("error"), ElementsAre(c.boxText));
    }
    EXPECT_EQ(report["TripCount"], c.command == Command::Open && *c.shown == '\0' ? "3" : "2");
    EXPECT_EQ(report["FoundCount"], "2");
    if (c.command != Command::Save) {
        EXPECT_EQ(report["file open"], *c.shown == '\0' ? "yes" : "no");
    }
    EXPECT_EQ(snapshot(dir.path()), before);
}

constexpr const char* kDenied = "File access denied";
constexpr const char* kDeniedBox = "File access denied.";
constexpr const char* kInvalid = "Invalid filename";
constexpr const char* kInvalidBox = "Invalid filename.";
constexpr const char* kTooMany = "Too many open files";
constexpr const char* kTooManyBox = "Too many open files.";

INSTANTIATE_TEST_SUITE_P(
    Faults, OpenFaultTest,
    ::testing::Values(
        OpenFaultCase{"FolderOpened", Fault::None, Command::Open, "folder", kDenied, kDeniedBox},
        OpenFaultCase{"FolderCreated", Fault::None, Command::Create, "folder", kDenied, kDeniedBox},
        OpenFaultCase{"FolderSavedTo", Fault::None, Command::Save, "folder", kDenied, kDeniedBox},
        OpenFaultCase{"MissingFolderOpened", Fault::None, Command::Open, "missing/trips.dat",
                      kInvalid, kInvalidBox},
        OpenFaultCase{"MissingFolderCreated", Fault::None, Command::Create, "missing/trips.dat",
                      kInvalid, kInvalidBox},
        OpenFaultCase{"MissingFolderSavedTo", Fault::None, Command::Save, "missing/results.txt",
                      kInvalid, kInvalidBox},
        OpenFaultCase{"FileUsedAsFolder", Fault::None, Command::Create, "trips.dat/new.dat",
                      kInvalid, kInvalidBox},
        OpenFaultCase{"ReadOnlyFileOpened", Fault::NoRootRights, Command::Open, "readonly.dat",
                      kDenied, kDeniedBox},
        OpenFaultCase{"ReadOnlyFileCreatedOver", Fault::NoRootRights, Command::Create,
                      "readonly.dat", kDenied, kDeniedBox},
        // The same rights open a writable file: the denial above comes from the file's bits.
        OpenFaultCase{"WritableFileOpenedWithoutRootRights", Fault::NoRootRights, Command::Open,
                      "writable.dat", "", ""},
        OpenFaultCase{"ReadOnlyMountOpened", Fault::ReadOnlyMount, Command::Open,
                      "mounted/trips.dat", kDenied, kDeniedBox},
        OpenFaultCase{"ReadOnlyMountCreatedOver", Fault::ReadOnlyMount, Command::Create,
                      "mounted/trips.dat", kDenied, kDeniedBox},
        OpenFaultCase{"NoDescriptorToOpen", Fault::NoFreeDescriptor, Command::Open, "trips.dat",
                      kTooMany, kTooManyBox},
        OpenFaultCase{"NoDescriptorToCreate", Fault::NoFreeDescriptor, Command::Create, "new.dat",
                      kTooMany, kTooManyBox},
        OpenFaultCase{"NoDescriptorToSave", Fault::NoFreeDescriptor, Command::Save, "results.txt",
                      kTooMany, kTooManyBox},
        // One for the folder, none for its sync: the file is left as it was, not emptied.
        OpenFaultCase{"OneDescriptorToCreateOver", Fault::OneFreeDescriptor, Command::Create,
                      "trips.dat", kTooMany, kTooManyBox}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace busdesk
