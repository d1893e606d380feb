#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace busdesk {

// Times of day are kept as the text the user typed ("7:05", "07:05") and read again whenever
// they are tested or compared. The texts here are Windows-1251 bytes.

// A part of a time text that is not a decimal number: "'%s' is not a valid integer value".
class ConversionError : public std::runtime_error {
  public:
    explicit ConversionError(std::string_view part);
};

// Every character is a digit or a colon. The empty text passes.
bool passesCharacterTest(std::string_view time);

// The text holds at least one colon.
bool passesColonTest(std::string_view time);

// The characters before the first colon, and at most two characters after it.
struct TimeParts {
    std::string_view hour;
    std::string_view minute;
};
TimeParts splitTime(std::string_view time);

// A signed 32-bit decimal number, leading zeros allowed. Throws ConversionError for an empty
// part, any character other than a digit, or a value above 2147483647.
std::int32_t convertTimePart(std::string_view part);

// Hour 0 to 24, then minute 0 to 59. Only for a text that passed the character and colon
// tests. Throws ConversionError for a part that cannot be converted; the minute part is not
// converted when the hour is already out of range.
bool passesRangeTest(std::string_view time);

// True when `arrival` is no later than `wanted`. The minutes are converted only when the hours
// are equal, so a stored arrival with an unreadable minute part fails only then. There is no
// wrap past midnight: 24:00 is later than 23:59.
bool arrivesNoLaterThan(std::string_view arrival, std::string_view wanted);

// A wanted time converted once, for a search that sets many arrivals against it.
struct TimeOfDay {
    std::int32_t hour;
    std::int32_t minute;
};
// Both parts converted: for a text that passed the range test, which converted them already.
TimeOfDay convertTime(std::string_view time);
// The same as arrivesNoLaterThan(arrival, text) for the text `wanted` was converted from.
bool arrivesNoLaterThan(std::string_view arrival, TimeOfDay wanted);

}  // namespace busdesk
