// What other programs may do with a records file while busdesk has it open: on Windows a file
// is shared only as far as every program that opened it allows, and busdesk allows reading,
// writing and deleting, as other programs could on Linux.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../support/command_fixture.h"
#include "../support/utf16.h"
#include "child_process.h"

namespace busdesk::core_win_tests {
namespace {

using ::testing::IsEmpty;

class OpenRecordsFile : public support::CommandTest {
  protected:
    void SetUp() override {
        support::writeBytes(name, support::recordsFileBytes(2));
        openFile(name);
        ASSERT_THAT(window.errors, IsEmpty());
        ASSERT_TRUE(state.RecordsFile.isOpen());
    }

    std::string name = dir.file("trips.dat");
};

TEST_F(OpenRecordsFile, AnotherProgramMayReadAndWriteItAndBothTripsStay) {
    const HANDLE other =
        ::CreateFileW(support::toWide(name).c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE) << "error " << ::GetLastError();
    const TRecordImage theirs = recordImage(support::numberedTrip(51));
    DWORD written = 0;
    ::SetFilePointer(other, 0, nullptr, FILE_END);
    EXPECT_TRUE(::WriteFile(other, theirs.data(), kRecordSize, &written, nullptr));

    add("3", "городской", "Москва", "6:00", "3:00");
    ::CloseHandle(other);

    EXPECT_THAT(window.errors, IsEmpty());
    std::vector<std::uint8_t> expected = support::recordsFileBytes(2);
    expected.insert(expected.end(), theirs.begin(), theirs.end());
    const TRecordImage mine = recordImage(support::numberedTrip(3));
    expected.insert(expected.end(), mine.begin(), mine.end());
    EXPECT_EQ(support::readBytes(name), expected);
}

TEST_F(OpenRecordsFile, AnotherProgramMayDeleteIt) {
    EXPECT_TRUE(::DeleteFileW(support::toWide(name).c_str())) << "error " << ::GetLastError();
}

}  // namespace
}  // namespace busdesk::core_win_tests
