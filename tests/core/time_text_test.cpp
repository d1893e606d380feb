/*
 * Checks how a time typed as text is tested, split and compared. The first table takes each text
 * through the character, colon and range tests in that order, and goes on to the range test only
 * when the first two have passed. The second table compares an arrival with a wanted time through
 * both overloads, the wanted time given once as text and once already converted. Texts that cannot
 * be turned into numbers must end in a ConversionError, so several tests look at when it is thrown
 * as well as what it says.
 */
#include "trip/time_text.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>

namespace busdesk {
namespace {

// What the range test makes of a text: valid, refused, or the conversion error's text.
struct RangeCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::string text;
    bool characters;
    bool colon;
    std::optional<bool> inRange;  // nothing: not reached, the text failed an earlier test
    // Empty when the row expects no throw, so rows without an error can leave it out.
    std::string conversionError = {};

    friend std::ostream& operator<<(std::ostream& out, const RangeCase& c) { return out << c.name; }
};

class TimeTextTests : public ::testing::TestWithParam<RangeCase> {};

TEST_P(TimeTextTests, AppliesEachTestInTurn) {
    const RangeCase& c = GetParam();
    EXPECT_EQ(passesCharacterTest(c.text), c.characters);
    EXPECT_EQ(passesColonTest(c.text), c.colon);
    // A row that fails here holds no range result: inRange is empty and must not be read below.
    if (!c.characters || !c.colon) {
        return;
    }
    // These rows expect a throw instead of an answer, so they return before the empty inRange
    // would be dereferenced.
    if (!c.conversionError.empty()) {
        try {
            passesRangeTest(c.text);
            ADD_FAILURE() << "no conversion error";
        } catch (const ConversionError& e) {
            EXPECT_STREQ(e.what(), c.conversionError.c_str());
        }
        return;
    }
    EXPECT_EQ(passesRangeTest(c.text), *c.inRange);
}

// The rows sit on the limits. "12:305" passes because only "30" is taken as the minute. "25::" is
// refused on its hour of 25 before the minute ":" is converted, which would throw. 2147483647
// still fits an int32 and is merely out of range, while one more is a conversion error.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeTextTests,
    ::testing::Values(RangeCase{"short_form", "7:5", true, true, true},
                      RangeCase{"leading_zeros", "007:05", true, true, true},
                      RangeCase{"hour_24_59", "24:59", true, true, true},
                      RangeCase{"hour_25", "25:00", true, true, false},
                      RangeCase{"minute_60", "12:60", true, true, false},
                      RangeCase{"minute_59", "12:59", true, true, true},
                      RangeCase{"third_minute_digit_ignored", "12:305", true, true, true},
                      RangeCase{"hour_refused_before_bad_minute", "25::", true, true, false},
                      RangeCase{"no_colon", "1230", true, false, std::nullopt},
                      RangeCase{"full_stop", "12.30", false, false, std::nullopt},
                      RangeCase{"space", "12 30", false, false, std::nullopt},
                      RangeCase{"empty", "", true, false, std::nullopt},
                      RangeCase{"letter", "30:x", false, true, std::nullopt},
                      RangeCase{"empty_hour", ":30", true, true, std::nullopt,
                                "'' is not a valid integer value"},
                      RangeCase{"empty_minute", "12:", true, true, std::nullopt,
                                "'' is not a valid integer value"},
                      RangeCase{"colon_in_minute", "1::5", true, true, std::nullopt,
                                "':5' is not a valid integer value"},
                      RangeCase{"hour_over_int32", "2147483648:00", true, true, std::nullopt,
                                "'2147483648' is not a valid integer value"},
                      RangeCase{"hour_at_int32_max", "2147483647:00", true, true, false}),
    [](const auto& info) { return info.param.name; });

// In "1::5" the first colon ends the hour "1", and the two characters after it, ":5", are the
// minute. A text with no colon gives an empty hour, which later fails as a conversion.
TEST(TimeText, SplitsAtTheFirstColonWithTwoMinuteCharacters) {
    const TimeParts parts = splitTime("12:345");
    EXPECT_EQ(parts.hour, "12");
    EXPECT_EQ(parts.minute, "34");
    EXPECT_EQ(splitTime("1::5").minute, ":5");
    EXPECT_EQ(splitTime("1230").hour, "");
}

struct CompareCase {
    const char* name;
    std::string arrival;
    std::string wanted;
    bool noLater;

    friend std::ostream& operator<<(std::ostream& out, const CompareCase& c) {
        return out << c.name;
    }
};

class ArrivesNoLaterThan : public ::testing::TestWithParam<CompareCase> {};

// Both overloads must agree on each row, so a caller may convert the wanted time once and compare
// many arrivals with it.
TEST_P(ArrivesNoLaterThan, ComparesHoursThenMinutes) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(arrivesNoLaterThan(c.arrival, c.wanted), c.noLater);
    EXPECT_EQ(arrivesNoLaterThan(c.arrival, convertTime(c.wanted)), c.noLater);
}

// Equal times count as no later. There is no day in the comparison: "24:00" is later than "23:59"
// because 24 is more than 23, and "0:30" is earlier than "23:59" even if the bus arrives the next
// day.
INSTANTIATE_TEST_SUITE_P(Cases, ArrivesNoLaterThan,
                         ::testing::Values(CompareCase{"same", "12:30", "12:30", true},
                                           CompareCase{"minute_earlier", "12:29", "12:30", true},
                                           CompareCase{"hour_earlier", "11:59", "12:30", true},
                                           CompareCase{"minute_later", "12:31", "12:30", false},
                                           CompareCase{"hour_later", "13:00", "12:30", false},
                                           CompareCase{"short_equals_long", "7:5", "07:05", true},
                                           CompareCase{"no_wrap_at_24", "24:00", "23:59", false},
                                           CompareCase{"just_after_midnight", "0:30", "23:59",
                                                       true}),
                         [](const auto& info) { return info.param.name; });

// With "9:x" against "12:30" the hours 9 and 12 already decide, so the bad minute is not
// converted. With "12:x" the hours are equal, the minute is needed, and 'x' throws.
TEST(TimeText, StoredArrivalWithBadMinutesFailsOnlyWhenHoursAreEqual) {
    EXPECT_TRUE(arrivesNoLaterThan("9:x", "12:30"));
    try {
        arrivesNoLaterThan("12:x", "12:30");
        ADD_FAILURE() << "no conversion error";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'x' is not a valid integer value");
    }
    EXPECT_THROW(arrivesNoLaterThan("1230", "12:30"), ConversionError);  // empty hour part

    // Converting the wanted time beforehand must not change when a bad arrival throws.
    const TimeOfDay wanted = convertTime("12:30");
    EXPECT_TRUE(arrivesNoLaterThan("9:x", wanted));
    EXPECT_THROW(arrivesNoLaterThan("12:x", wanted), ConversionError);
    EXPECT_THROW(arrivesNoLaterThan("1230", wanted), ConversionError);
}

// The byte C6 is Ж in Windows-1251; what() gives it back as UTF-8, so it matches the literal in
// this source.
TEST(TimeText, ConversionErrorShowsForeignBytesAsCharacters) {
    EXPECT_STREQ(ConversionError("\xC6").what(), "'Ж' is not a valid integer value");
}

}  // namespace
}  // namespace busdesk
