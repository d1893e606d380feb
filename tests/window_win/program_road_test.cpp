// The road of tests/road/road.h walked by the operator (road_operator.h) through busdesk.exe as
// it ships, started as a program of its own: the files it writes must be the expected files of
// the road, and Alt+C must end it.
// Usage: busdesk_program_road_test BUSDESK_EXE [gtest flags], run from tests/road.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../support/temp_dir.h"
#include "../support/utf16.h"
#include "form/form_table.h"
#include "program_process.h"
#include "road.h"
#include "road_operator.h"
#include "user_input.h"

namespace {

namespace fs = std::filesystem;
namespace road = busdesk::road;
using busdesk::support::readText;
using busdesk::support::TempDir;

fs::path busdeskExe;

// The caption the boxes take from the program's file name, busdesk.exe.
constexpr wchar_t kBoxTitle[] = L"busdesk";

TEST(ProgramRoadTest, CreateAddOpenSearchAndSaveAsTheOperatorDoes) {
    // Read before the program starts, from tests/road.
    const std::string expectedRecords = readText(std::string(road::kExpectedRecords));
    const std::string expectedResults = readText(std::string(road::kExpectedResults));
    ASSERT_FALSE(expectedRecords.empty() || expectedResults.empty()) << "run from tests/road";
    const TempDir folder(fs::temp_directory_path(), u8"busdesk-программа-");

    ProgramProcess program(busdeskExe);
    ASSERT_TRUE(program.started()) << "busdesk.exe starts";
    HWND form = program.form();
    ASSERT_NE(form, nullptr) << "its window comes up";
    EXPECT_EQ(busdesk::support::toUtf8(user_input::textOf(form)), busdesk::form::kCaption);

    RoadOperator(form, kBoxTitle, folder.path(), expectedResults).walk();
    EXPECT_EQ(program.exitCode(), 0U) << "Alt+C ends busdesk.exe";
    EXPECT_TRUE(readText(folder.file(std::string(road::kRecordsFile))) == expectedRecords)
        << "the records file is not the expected one";
    EXPECT_TRUE(readText(folder.file(std::string(road::kResultsFile))) == expectedResults)
        << "the results file is not the expected one";
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s BUSDESK_EXE [gtest flags]\n", argv[0]);
        return 2;
    }
    busdeskExe = fs::absolute(argv[1]);
    return RUN_ALL_TESTS();
}
