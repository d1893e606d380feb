/*
 * Runs the save command after searches and checks the bytes on disk, the remembered file name and
 * the window's boxes. The routes found by the last search are what gets written, one line each, so
 * a search has to come before a save that should write anything. A failed write leaves the bytes
 * that got through in the file.
 */
#include <gtest/gtest.h>

#include "../support/command_fixture.h"
#include "../support/failing_calls.h"

namespace busdesk {
namespace {

using support::readText;

class SaveResults : public support::CommandTest {
  protected:
    void SetUp() override {
        state.TripTable[1] = support::trip("12", "городской", "Москва", "7:05", "9:40");
        state.TripTable[2] = support::trip("31", "пригородный", "Москва", "10:00", "12:30");
        state.TripCount = 2;
    }
    // The answer is queued first because the command takes the file name from the dialog while it
    // runs.
    void save(const std::string& name) {
        window.answers.push_back(name);
        run(saveResults);
    }
    std::string results = dir.file("results.txt");
};

TEST_F(SaveResults, WritesTheRouteLinesInWindows1251WithCrLf) {
    search("Москва", "12:30");
    save(results);
    EXPECT_EQ(readText(results),
              "12 \xE3\xEE\xF0\xEE\xE4\xF1\xEA\xEE\xE9 \xCC\xEE\xF1\xEA\xE2\xE0 7:05 9:40\r\n"
              "31 \xEF\xF0\xE8\xE3\xEE\xF0\xEE\xE4\xED\xFB\xE9 \xCC\xEE\xF1\xEA\xE2\xE0 10:00 "
              "12:30\r\n");
    EXPECT_EQ(state.ResultsFileName, results);
    EXPECT_TRUE(window.errors.empty());
}

TEST_F(SaveResults, NothingToSaveGivesAnEmptyFile) {
    const struct {
        const char* name;
        bool searchFirst;
    } cases[] = {{"after_apology", true}, {"before_any_search", false}};
    for (const auto& c : cases) {
        if (c.searchFirst) {
            // No trip goes to Тверь here, so the list holds just the apology line, which must not
            // reach the file.
            search("Тверь", "12:30");
            ASSERT_EQ(window.list.size(), 1u);
        }
        const std::string name = dir.file(std::string(c.name) + ".txt");
        save(name);
        EXPECT_TRUE(std::filesystem::exists(name)) << c.name;
        EXPECT_EQ(readText(name), "") << c.name;
    }
}

TEST_F(SaveResults, OverAnExistingFileEmptiesItFirst) {
    // 5000 old bytes far outlast the one new line of 31, so any left behind would show.
    support::writeBytes(results, std::vector<std::uint8_t>(5000, 'x'));
    search("Москва", "9:40");
    save(results);
    EXPECT_EQ(readText(results),
              "12 \xE3\xEE\xF0\xEE\xE4\xF1\xEA\xEE\xE9 \xCC\xEE\xF1\xEA\xE2\xE0 7:05 9:40\r\n");
}

TEST_F(SaveResults, CancelledDialogWritesAndShowsNothing) {
    search("Москва", "12:30");
    save(results);
    const std::string saved = readText(results);
    // The earlier save used up the one queued answer, so this dialog gets none.
    run(saveResults);  // cancelled
    EXPECT_EQ(readText(results), saved);
    EXPECT_TRUE(window.errors.empty());
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(state.ResultsFileName, results);
}

TEST_F(SaveResults, FailuresShowTheirTextAndKeepWhatWasWritten) {
    support::FailingCalls calls;
    // A state of its own, built on the failing calls, needs its own trip and search before it has
    // a line to save.
    EnquiryState failing(calls);
    failing.TripTable[1] = state.TripTable[1];
    failing.TripCount = 1;
    window.typeSearch("Москва", "12:30");
    runCommand(window, failing, searchRoutes);

    // Ten bytes are "12 " and the first seven letters of городской, one byte each in Windows-1251.
    calls.writeLimit = 10;
    window.answers.push_back(results);
    runCommand(window, failing, saveResults);
    EXPECT_EQ(window.errors, std::vector<std::string>{"Disk full."});
    EXPECT_EQ(readText(results), "12 \xE3\xEE\xF0\xEE\xE4\xF1\xEA");

    window.answers.push_back(dir.file("no/folder/results.txt"));
    runCommand(window, failing, saveResults);
    EXPECT_EQ(window.errors.back(), "Invalid filename.");
}

}  // namespace
}  // namespace busdesk
