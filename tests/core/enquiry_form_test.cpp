// The operator's window without a toolkit: what each button runs, what Enter presses, where the
// focus goes after a command and what the records-file panel says.
#include "form/enquiry_form.h"

#include <gtest/gtest.h>

#include <functional>

#include "commands/messages.h"
#include "support/failing_calls.h"
#include "support/fake_window.h"
#include "support/temp_dir.h"

namespace busdesk::form {
namespace {

using support::FakeWindow;

class EnquiryFormTest : public ::testing::Test {
  protected:
    EnquiryFormTest() { form.FormCreate(); }

    // A records file created through "Создать", open and current.
    std::string createFile() {
        const std::string name = dir.file("depot.dat");
        window.answers.push_back(name);
        form.click(ControlId::Button2);
        return name;
    }

    support::TempDir dir;
    FakeWindow window;
    EnquiryForm form{window};
};

// What each control's click is seen to do, from a started window with no file open and only the
// two times of a trip typed.
struct ClickCase {
    const char* name;
    ControlId control;
    std::function<void(const FakeWindow&, const Outcome&)> check;
};

class ClickTest : public EnquiryFormTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, RunsTheCommandTheButtonIsBoundTo) {
    window.typeTrip("", "", "", "7:05", "9:40");  // times that pass, and no bus number
    window.answers.push_back(std::nullopt);       // any dialog is cancelled
    const Outcome outcome = form.click(GetParam().control);
    GetParam().check(window, outcome);
}

void nothingHappened(const FakeWindow& window, const Outcome& outcome) {
    EXPECT_TRUE(window.recordsDialogs.empty());
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(window.answers.size(), 1u);  // no dialog asked
    EXPECT_FALSE(outcome.closesWindow);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ClickTest,
    ::testing::Values(
        ClickCase{"Button1AddsATrip", ControlId::Button1,
                  [](const FakeWindow& window, const Outcome&) {
                      EXPECT_EQ(window.messages, std::vector<std::string>{message::kNoBusNumber});
                  }},
        ClickCase{"Button2Creates", ControlId::Button2,
                  [](const FakeWindow& window, const Outcome&) {
                      EXPECT_EQ(window.recordsDialogs,
                                std::vector<RecordsDialog>{RecordsDialog::Create});
                  }},
        ClickCase{"Button3Opens", ControlId::Button3,
                  [](const FakeWindow& window, const Outcome&) {
                      EXPECT_EQ(window.recordsDialogs,
                                std::vector<RecordsDialog>{RecordsDialog::Open});
                  }},
        ClickCase{"Button4Searches", ControlId::Button4,
                  [](const FakeWindow& window, const Outcome&) {
                      EXPECT_EQ(window.messages, std::vector<std::string>{message::kBadTime});
                  }},
        ClickCase{"Button5Saves", ControlId::Button5,
                  [](const FakeWindow& window, const Outcome& outcome) {
                      EXPECT_TRUE(window.answers.empty());  // the save dialog was asked
                      EXPECT_TRUE(window.recordsDialogs.empty());
                      EXPECT_FALSE(outcome.closesWindow);
                  }},
        ClickCase{"BitBtn1Closes", ControlId::BitBtn1,
                  [](const FakeWindow& window, const Outcome& outcome) {
                      EXPECT_TRUE(outcome.closesWindow);
                      EXPECT_TRUE(window.messages.empty());
                      EXPECT_EQ(window.answers.size(), 1u);
                  }},
        ClickCase{"ALabelIsBoundToNothing", ControlId::Label1, nothingHappened},
        ClickCase{"AFieldIsBoundToNothing", ControlId::Edit1, nothingHappened},
        ClickCase{"TheListIsBoundToNothing", ControlId::ListBox1, nothingHappened}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnquiryFormTest, AStoredTripSendsTheFocusToTheBusNumber) {
    createFile();
    window.typeTrip("12", "городской", "Москва", "7:05", "9:40");
    const Outcome outcome = form.Button1Click();
    EXPECT_TRUE(outcome.ranToEnd);
    EXPECT_EQ(outcome.focus, ControlId::Edit1);
    EXPECT_EQ(form.state().TripCount, 1);
}

TEST_F(EnquiryFormTest, ARefusedTripLeavesTheFocusWhereItWas) {
    createFile();
    window.typeTrip("12", "городской", "Москва", "7:05", "9:61");
    const Outcome outcome = form.Button1Click();
    EXPECT_TRUE(outcome.ranToEnd);
    EXPECT_EQ(outcome.focus, std::nullopt);
    EXPECT_EQ(window.messages, std::vector<std::string>{message::kBadTime});
}

TEST(EnquiryFormFailure, AFailedTripLeavesTheFocusWhereItWas) {
    support::TempDir dir;
    support::FailingCalls calls;
    calls.writeLimit = 0;  // the disk is full
    FakeWindow window;
    EnquiryForm form(window, calls);
    form.FormCreate();
    window.answers.push_back(dir.file("depot.dat"));
    form.click(ControlId::Button2);
    window.typeTrip("12", "городской", "Москва", "7:05", "9:40");
    const Outcome outcome = form.Button1Click();
    EXPECT_FALSE(outcome.ranToEnd);
    EXPECT_EQ(outcome.focus, std::nullopt);
    EXPECT_EQ(window.errors, std::vector<std::string>{"Disk full."});
}

TEST_F(EnquiryFormTest, NoOtherCommandMovesTheFocus) {
    createFile();
    window.typeSearch("Москва", "12:00");
    for (const ControlId button :
         {ControlId::Button2, ControlId::Button3, ControlId::Button4, ControlId::Button5}) {
        EXPECT_EQ(form.click(button).focus, std::nullopt) << nameOf(button);
    }
}

TEST_F(EnquiryFormTest, TheRecordsFilePanelNamesTheCurrentFile) {
    EXPECT_EQ(form.FormCreate().recordsFileTip, "Файл записей не открыт");
    EXPECT_EQ(statusPanels()[kRecordsFilePanel].text, "");  // the name is in its tooltip only

    window.answers.push_back(std::nullopt);
    EXPECT_EQ(form.click(ControlId::Button2).recordsFileTip, "Файл записей не открыт");

    const std::string name = createFile();
    EXPECT_EQ(recordsFileTip(form.state()), name);
    window.answers.push_back(std::nullopt);  // a cancelled Open keeps the file
    EXPECT_EQ(form.click(ControlId::Button3).recordsFileTip, name);

    window.answers.push_back(dir.file("missing.dat"));  // a failed Open: no file is current
    EXPECT_EQ(form.click(ControlId::Button3).recordsFileTip, "Файл записей не открыт");
}

struct EnterCase {
    ControlId focused;
    std::optional<ControlId> pressed;                // every button shown
    std::optional<ControlId> pressedWithoutButton1;  // "Записать" hidden
};

TEST(EnterTarget, PressesTheButtonOfTheFocusedControlsHalfWhileItIsShown) {
    using enum ControlId;
    const EnterCase cases[] = {
        {Edit1, Button1, std::nullopt},
        {Edit2, Button1, std::nullopt},
        {Edit3, Button1, std::nullopt},
        {Edit4, Button1, std::nullopt},
        {Edit5, Button1, std::nullopt},
        {Edit6, Button4, Button4},
        {Edit7, Button4, Button4},
        {Button1, Button1, std::nullopt},
        {Button2, Button2, Button2},
        {Button3, Button3, Button3},
        {Button4, Button4, Button4},
        {Button5, Button5, Button5},
        {BitBtn1, BitBtn1, BitBtn1},
        {ListBox1, std::nullopt, std::nullopt},
        {Label3, std::nullopt, std::nullopt},
        {StatusBar1, std::nullopt, std::nullopt},
    };
    for (const EnterCase& each : cases) {
        EXPECT_EQ(enterTarget(each.focused, {}, [](ControlId) { return true; }), each.pressed)
            << nameOf(each.focused);
        EXPECT_EQ(enterTarget(each.focused, {}, [](ControlId id) { return id != Button1; }),
                  each.pressedWithoutButton1)
            << nameOf(each.focused);
    }
}

struct HeldCase {
    const char* held;
    Modifiers modifiers;
    bool presses;
};

// Only a plain Enter presses: Ctrl+Enter, Alt+Enter, Shift+Enter and their mixes do nothing, in
// a field as on a button.
TEST(EnterTarget, PressesNothingWhileCtrlAltOrShiftIsHeld) {
    const HeldCase cases[] = {
        {"nothing", {}, true},
        {"Ctrl", {.ctrl = true}, false},
        {"Alt", {.alt = true}, false},
        {"Shift", {.shift = true}, false},
        {"Ctrl+Shift", {.ctrl = true, .shift = true}, false},
        {"Ctrl+Alt", {.ctrl = true, .alt = true}, false},
    };
    const auto allShown = [](ControlId) { return true; };
    for (const HeldCase& each : cases) {
        for (const ControlId focused : {ControlId::Edit5, ControlId::Edit7, ControlId::Button2}) {
            EXPECT_EQ(enterTarget(focused, each.modifiers, allShown).has_value(), each.presses)
                << each.held << " in " << nameOf(focused);
        }
    }
}

TEST_F(EnquiryFormTest, TheWindowStartsWithTheFocusOnTheBusNumber) {
    EXPECT_EQ(form.FormCreate().focus, ControlId::Edit1);
    EXPECT_EQ(kStartingFocus, ControlId::Edit1);
}

struct ReturnCase {
    const char* name;
    std::optional<ControlId> had;
    bool shown;
    ControlId gets;
};

// After a box or a dialog the focus goes back where it was, unless that control can no longer
// take it.
TEST(FocusOnReturn, GoesBackToTheControlThatHadItWhileItCanTakeIt) {
    const ReturnCase cases[] = {
        {"a field", ControlId::Edit3, true, ControlId::Edit3},
        {"a button", ControlId::Button4, true, ControlId::Button4},
        {"the list", ControlId::ListBox1, true, ControlId::ListBox1},
        {"a hidden button", ControlId::Button1, false, ControlId::Edit1},
        {"a label", ControlId::Label3, true, ControlId::Edit1},
        {"nothing", std::nullopt, true, ControlId::Edit1},
    };
    for (const ReturnCase& each : cases) {
        EXPECT_EQ(focusOnReturn(each.had, [&](ControlId) { return each.shown; }), each.gets)
            << each.name;
    }
}

// A box takes more than a record keeps: a destination of the box's whole length is stored cut
// to 255 characters, and a search for the same text still finds it, since it is cut alike.
TEST_F(EnquiryFormTest, ABoxTakesMoreThanARecordKeeps) {
    static_assert(kEditLimit > 255);
    const std::string longest(static_cast<std::size_t>(kEditLimit), 'z');
    createFile();
    window.typeTrip("12", "городской", longest, "7:05", "9:40");
    form.click(ControlId::Button1);
    ASSERT_EQ(form.state().TripCount, 1);
    EXPECT_EQ(form.state().TripTable[1].Destination.text(), longest.substr(0, 255));
    window.typeSearch(longest, "12:00");
    form.click(ControlId::Button4);
    EXPECT_EQ(window.list.size(), 1u);
}

}  // namespace
}  // namespace busdesk::form
