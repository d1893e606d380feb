// The form's table: the properties both windows rely on when they build from it.
#include "form/form_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace busdesk::form {
namespace {

// Joins the names into one string, so that a failed comparison prints a readable order. Each name
// is followed by a space, the last one too, which is why the expected text ends in one.
std::string namesOf(const std::vector<ControlId>& ids) {
    std::string names;
    for (const ControlId id : ids) {
        names += std::string(nameOf(id)) + " ";
    }
    return names;
}

TEST(FormTable, EachControlHasItsOwnNameAndItsIdentifiersRow) {
    std::set<std::string_view> seen;
    for (const Control& each : controls()) {
        EXPECT_TRUE(seen.insert(each.name).second) << each.name;
        EXPECT_EQ(each.name, nameOf(each.id));
        // Addresses are compared, so control() has to return the very row of the table, not a copy
        // or another control's row.
        EXPECT_EQ(&control(each.id), &each) << each.name;
    }
    EXPECT_EQ(controls().size(), kControlCount);
}

TEST(FormTable, EveryControlInsideTheClientAreaWithTheStatusBarAlongTheBottom) {
    for (const Control& each : controls()) {
        EXPECT_GE(each.left, 0) << each.name;
        EXPECT_GE(each.top, 0) << each.name;
        EXPECT_LE(each.left + each.width, kClientWidth) << each.name;
        EXPECT_LE(each.top + each.height, kClientHeight) << each.name;
    }
    const Control& bar = control(ControlId::StatusBar1);
    // Equality, where the loop above only sets limits: the bar has to touch the bottom edge and
    // span the full width, with no gap.
    EXPECT_EQ(bar.top + bar.height, kClientHeight);
    EXPECT_EQ(bar.width, kClientWidth);
}

TEST(FormTable, TabOrderTakesEveryFocusableControlOnce) {
    EXPECT_EQ(namesOf(tabOrder()),
              "Edit1 Edit2 Edit3 Edit4 Edit5 Button1 Button2 Button3 Edit6 Edit7 Button4 Button5 "
              "BitBtn1 ListBox1 ");
    // The reverse check: labels and the status bar must carry kNoTabStop, and a control of another
    // kind must not.
    for (const Control& each : controls()) {
        const bool takesFocus = each.kind != Kind::Label && each.kind != Kind::StatusBar;
        EXPECT_EQ(each.tabOrder != kNoTabStop, takesFocus) << each.name;
    }
}

// Screen readers name an edit box or list by the label made just before it; the dialog keys
// follow the order of making, so the focusable controls keep their tab order.
TEST(FormTable, CreationOrderPutsEachLabelRightBeforeWhatItNames) {
    const std::vector<ControlId> order = creationOrder();
    // The right length and as many distinct ids together rule out a control made twice or left
    // out.
    EXPECT_EQ(order.size(), kControlCount);
    EXPECT_EQ(std::set<ControlId>(order.begin(), order.end()).size(), kControlCount);
    for (const Control& each : controls()) {
        if (!each.label) {
            continue;
        }
        const auto at = std::ranges::find(order, each.id);
        // Stops the test before at - 1 would step in front of the first element.
        ASSERT_NE(at, order.begin()) << each.name;
        EXPECT_EQ(*(at - 1), *each.label) << each.name;
    }
    std::vector<ControlId> focusable;
    std::ranges::copy_if(order, std::back_inserter(focusable),
                         [](ControlId id) { return control(id).tabOrder != kNoTabStop; });
    EXPECT_EQ(focusable, tabOrder());
}

// The creation-order test skips controls that have no label, so an edit box or list without one
// would pass there and is caught here. The assertion also guards the dereference after it.
TEST(FormTable, EveryTripFieldAndTheListAreNamedByALabel) {
    for (const Control& each : controls()) {
        if (each.kind == Kind::Edit || each.kind == Kind::ListBox) {
            ASSERT_TRUE(each.label.has_value()) << each.name;
            EXPECT_EQ(control(*each.label).kind, Kind::Label) << each.name;
        }
    }
}

}  // namespace
}  // namespace busdesk::form
