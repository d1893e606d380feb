// The road of tests/road/road.h walked by the operator (road_operator.h) through the window made
// in this program under Wine. The files it writes must be the expected files that the Linux
// build's road writes too.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "event_loop.h"
#include "form_fixture.h"
#include "road.h"
#include "road_operator.h"

namespace {

namespace road = busdesk::road;

// The caption the boxes take from this program's file name, busdesk_window_test.exe.
constexpr std::wstring_view kBoxTitle = L"busdesk_window_test";

std::string readFile(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WindowRoadTest : public ::testing::Test {
  protected:
    WindowRoadTest() {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        folder_ = std::filesystem::path(temp) /
                  (L"busdesk-окно-" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~WindowRoadTest() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    // Read before any dialog comes up: while one is up, the current folder is the dialog's.
    const std::string expectedRecords_ = readFile(road::kExpectedRecords);
    const std::string expectedResults_ = readFile(road::kExpectedResults);
};

TEST_F(WindowRoadTest, CreateAddOpenSearchAndSaveAsTheOperatorDoes) {
    FormFixture shown;
    ASSERT_FALSE(expectedRecords_.empty() || expectedResults_.empty()) << "run from tests/road";
    RoadOperator user(shown.form->handle(), std::wstring(kBoxTitle), folder_, expectedResults_);
    std::thread walking([&user] { user.walk(); });
    busdesk::win::runEventLoop(*shown.form);
    walking.join();

    EXPECT_EQ(shown.form->handle(), nullptr) << "Alt+C closed the window";
    EXPECT_TRUE(readFile(folder_ / road::kRecordsFile) == expectedRecords_)
        << "the records file is not the expected one";
    EXPECT_TRUE(readFile(folder_ / road::kResultsFile) == expectedResults_)
        << "the results file is not the expected one";
}

}  // namespace
