// The road of road.h through the commands, as the Linux window runs them, against the committed
// expected files: the Windows window's test compares its files with the same ones.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "commands/enquiry_commands.h"
#include "road.h"

namespace {

// The window's side of the road: fields and list in memory, each dialog answered in turn.
class RoadWindow : public busdesk::EnquiryWindow {
  public:
    std::string fieldText(busdesk::Field field) const override { return fields[at(field)]; }
    void setFieldText(busdesk::Field field, const std::string& text) override {
        fields[at(field)] = text;
    }
    void clearList() override { list.clear(); }
    void addListLine(const std::string& line) override { list.push_back(line); }
    std::string listLine(int index) const override { return list.at(index); }
    void setAddButtonVisible(bool) override {}
    std::optional<std::string> askRecordsFileName(busdesk::RecordsDialog) override {
        return nextAnswer();
    }
    std::optional<std::string> askResultsFileName() override { return nextAnswer(); }
    void showMessage(const std::string& text) override { boxes.push_back(text); }
    void showError(const std::string& text) override { boxes.push_back(text); }

    std::array<std::string, 7> fields;
    std::vector<std::string> list;
    std::deque<std::string> answers;
    std::vector<std::string> boxes;

  private:
    static std::size_t at(busdesk::Field field) { return static_cast<std::size_t>(field); }
    std::optional<std::string> nextAnswer() {
        if (answers.empty()) {
            return std::nullopt;
        }
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

std::string readFile(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder, named in Cyrillic so that the names travel as UTF-8 all the way down.
std::filesystem::path freshFolder() {
    const std::string number = std::to_string(std::random_device()());
    std::u8string name = u8"busdesk-рейсы-";
    name.append(number.begin(), number.end());
    return std::filesystem::temp_directory_path() / name;
}

class RoadTest : public ::testing::Test {
  protected:
    RoadTest() : folder_(freshFolder()) { std::filesystem::create_directories(folder_); }
    ~RoadTest() override { std::filesystem::remove_all(folder_); }

    // The name as the commands take it: UTF-8 on both systems.
    std::string name(std::string_view file) const {
        const std::u8string text = (folder_ / std::u8string(file.begin(), file.end())).u8string();
        return {text.begin(), text.end()};
    }

    std::filesystem::path folder_;
};

TEST_F(RoadTest, WritesTheExpectedRecordsAndResultsFiles) {
    namespace road = busdesk::road;
    using busdesk::Field;
    RoadWindow window;
    busdesk::EnquiryState state;
    const std::string records = name(road::kRecordsFile);
    const std::string results = name(road::kResultsFile);

    busdesk::runCommand(window, state, busdesk::startUp);
    window.answers.push_back(records);
    busdesk::runCommand(window, state, busdesk::createRecordsFile);
    for (const road::Trip& trip : road::kTrips) {
        window.setFieldText(Field::Edit1, std::string(trip.number));
        window.setFieldText(Field::Edit2, std::string(trip.type));
        window.setFieldText(Field::Edit3, std::string(trip.destination));
        window.setFieldText(Field::Edit4, std::string(trip.departure));
        window.setFieldText(Field::Edit5, std::string(trip.arrival));
        busdesk::runCommand(window, state, busdesk::addTrip);
    }
    window.answers.push_back(records);
    busdesk::runCommand(window, state, busdesk::openRecordsFile);
    window.setFieldText(Field::Edit6, std::string(road::kWantedDestination));
    window.setFieldText(Field::Edit7, std::string(road::kWantedTime));
    busdesk::runCommand(window, state, busdesk::searchRoutes);
    window.answers.push_back(results);
    busdesk::runCommand(window, state, busdesk::saveResults);

    EXPECT_TRUE(window.boxes.empty()) << window.boxes.front();
    EXPECT_EQ(state.TripCount, static_cast<int>(road::kTrips.size()));
    EXPECT_EQ(window.list,
              std::vector<std::string>(road::kRouteLines.begin(), road::kRouteLines.end()));
    EXPECT_EQ(readFile(folder_ / road::kRecordsFile), readFile(road::kExpectedRecords));
    EXPECT_EQ(readFile(folder_ / road::kResultsFile), readFile(road::kExpectedResults));
}

}  // namespace
