/*
 * Stands in for the screen so that commands can be run and checked in memory. A test fills the
 * fields and queues the dialog answers, then runs a command, which reads and writes through the
 * EnquiryWindow overrides; the public members then hold what it showed. Recorded dialogs and boxes
 * pile up in call order until the test clears them.
 */
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "commands/enquiry_window.h"
#include "commands/trip_fields.h"

namespace busdesk::support {

// A window without a screen: fields and list in memory, dialogs answered from a queue, and
// every box the commands show written down.
class FakeWindow : public EnquiryWindow {
  public:
    std::string fieldText(Field field) const override { return fields[index(field)]; }
    void setFieldText(Field field, const std::string& text) override {
        fields[index(field)] = text;
    }
    void clearList() override { list.clear(); }
    void addListLine(const std::string& line) override { list.push_back(line); }
    // at() throws std::out_of_range for a line that is not there; a negative i becomes a huge
    // index and throws too.
    std::string listLine(int i) const override { return list.at(i); }
    void setAddButtonVisible(bool visible) override { addButtonVisible = visible; }

    std::optional<std::string> askRecordsFileName(RecordsDialog dialog) override {
        recordsDialogs.push_back(dialog);
        return nextAnswer();
    }
    // Takes from the same queue as askRecordsFileName, so answers must be queued in the order the
    // dialogs open; this dialog itself is not recorded.
    std::optional<std::string> askResultsFileName() override { return nextAnswer(); }

    void showMessage(const std::string& text) override { messages.push_back(text); }
    void showError(const std::string& text) override { errors.push_back(text); }

    // Fills the five trip fields: number, type, destination, departure, arrival.
    void typeTrip(const std::string& number, const std::string& type,
                  const std::string& destination, const std::string& departure,
                  const std::string& arrival) {
        showTripTexts(*this, {.BusNumber = number,
                              .BusType = type,
                              .Destination = destination,
                              .DepartureTime = departure,
                              .ArrivalTime = arrival});
    }
    void typeTrip(const TTripRecord& trip) {
        typeTrip(trip.BusNumber.text(), trip.BusType.text(), trip.Destination.text(),
                 trip.DepartureTime.text(), trip.ArrivalTime.text());
    }
    void typeSearch(const std::string& destination, const std::string& time) {
        setFieldText(Field::Edit6, destination);
        setFieldText(Field::Edit7, time);
    }

    std::array<std::string, 7> fields{"Edit1", "Edit2", "Edit3", "Edit4",
                                      "Edit5", "Edit6", "Edit7"};
    std::vector<std::string> list;
    bool addButtonVisible = true;
    std::deque<std::optional<std::string>> answers;  // the dialogs' answers; cancel when empty
    std::vector<RecordsDialog> recordsDialogs;
    std::vector<std::string> messages;
    std::vector<std::string> errors;  // as the error box shows them

  private:
    // The cast is unchecked, so a Field's value must lie within 0 to 6, the positions in fields.
    static std::size_t index(Field field) { return static_cast<std::size_t>(field); }
    std::optional<std::string> nextAnswer() {
        if (answers.empty()) {
            return std::nullopt;
        }
        // Copied out first, since pop_front destroys the element. With "a.dat" and then nullopt
        // queued, the first dialog gets a.dat, the second is cancelled, and so is a third, the
        // queue being empty by then.
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace busdesk::support
