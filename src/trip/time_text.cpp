/*
 * Tests, splits and compares times as typed text. The range test and the comparisons cut a time
 * with splitTime and turn its parts into numbers with convertTimePart, the one place that throws
 * ConversionError. The character and colon tests come first, because a text that fails them can
 * make the later functions throw.
 */
#include "trip/time_text.h"

#include <algorithm>
#include <limits>

#include "trip/cp1251.h"

namespace busdesk {

namespace {

std::string conversionMessage(std::string_view part) {
    // The part is Windows-1251, so it is decoded to put UTF-8 in the message.
    std::string message(1, '\'');
    message.append(fromCp1251(part)).append("' is not a valid integer value");
    return message;
}

}  // namespace

ConversionError::ConversionError(std::string_view part)
    : std::runtime_error(conversionMessage(part)) {}

bool passesCharacterTest(std::string_view time) {
    return std::all_of(time.begin(), time.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == ':'; });
}

bool passesColonTest(std::string_view time) {
    return time.find(':') != std::string_view::npos;
}

TimeParts splitTime(std::string_view time) {
    const std::size_t colon = time.find(':');
    // Without a colon both parts are empty, and convertTimePart throws on either.
    if (colon == std::string_view::npos) {
        return {{}, {}};
    }
    // Both parts are views into the caller's text and must not outlive it. "7:305" gives "7" and
    // "30"; "7:5:30" gives "7" and "5:", which convertTimePart refuses.
    return {time.substr(0, colon), time.substr(colon + 1, 2)};
}

std::int32_t convertTimePart(std::string_view part) {
    if (part.empty()) {
        throw ConversionError(part);
    }
    std::int64_t value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') {
            throw ConversionError(part);
        }
        value = value * 10 + (c - '0');
        // Checked after each digit, so the 64-bit value never passes 21474836479 and cannot
        // overflow, however long the part is.
        if (value > std::numeric_limits<std::int32_t>::max()) {
            throw ConversionError(part);
        }
    }
    return static_cast<std::int32_t>(value);
}

bool passesRangeTest(std::string_view time) {
    const TimeParts parts = splitTime(time);
    // The hour and minute limits are independent, so 24:59 passes.
    if (convertTimePart(parts.hour) > 24) {
        return false;
    }
    return convertTimePart(parts.minute) <= 59;
}

bool arrivesNoLaterThan(std::string_view arrival, std::string_view wanted) {
    const TimeParts a = splitTime(arrival);
    const TimeParts w = splitTime(wanted);
    const std::int32_t wantedHour = convertTimePart(w.hour);
    const std::int32_t arrivalHour = convertTimePart(a.hour);
    // Hours are compared as numbers: 9:50 is before 10:00, though as text it would sort after it.
    if (wantedHour != arrivalHour) {
        return wantedHour > arrivalHour;
    }
    return convertTimePart(w.minute) >= convertTimePart(a.minute);
}

TimeOfDay convertTime(std::string_view time) {
    const TimeParts parts = splitTime(time);
    return {convertTimePart(parts.hour), convertTimePart(parts.minute)};
}

bool arrivesNoLaterThan(std::string_view arrival, TimeOfDay wanted) {
    const TimeParts a = splitTime(arrival);
    // Still converted on each call, so an unreadable arrival hour throws here too.
    const std::int32_t arrivalHour = convertTimePart(a.hour);
    if (wanted.hour != arrivalHour) {
        return wanted.hour > arrivalHour;
    }
    return wanted.minute >= convertTimePart(a.minute);
}

}  // namespace busdesk
