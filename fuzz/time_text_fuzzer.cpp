// Any two texts through every time-text rule and the comparison, checked against the rules
// written out plainly here, then through the add and search commands that apply them.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "commands/enquiry_commands.h"
#include "commands/messages.h"
#include "fuzz_check.h"
#include "support/fake_window.h"
#include "trip/cp1251.h"
#include "trip/time_text.h"

using namespace busdesk;

namespace {

// The failure's text as what() gives it: a C string, so a NUL byte in the part (only a foreign
// records file holds one) ends it there.
std::string conversionText(std::string_view part) {
    const std::string text = "'" + fromCp1251(part) + "' is not a valid integer value";
    return text.substr(0, text.find('\0'));
}

// The conversion rule: decimal digits only, at least one, at most 2147483647.
std::optional<std::int32_t> expectedNumber(std::string_view part) {
    if (part.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(value);
}

// The result of `rule`, or the text of the ConversionError it threw.
template <typename Rule>
auto outcome(Rule rule) -> std::pair<std::optional<decltype(rule())>, std::string> {
    try {
        return {rule(), ""};
    } catch (const ConversionError& e) {
        return {std::nullopt, e.what()};
    }
}

bool textTests(std::string_view time) {
    return passesCharacterTest(time) && passesColonTest(time);
}

// What the range test must give: true or false, or the conversion text of the part it failed
// on. The minute is converted only when the hour is in range.
std::pair<std::optional<bool>, std::string> expectedRange(std::string_view time) {
    const TimeParts parts = splitTime(time);
    const auto hour = expectedNumber(parts.hour);
    if (!hour) {
        return {std::nullopt, conversionText(parts.hour)};
    }
    if (*hour > 24) {
        return {false, ""};
    }
    const auto minute = expectedNumber(parts.minute);
    if (!minute) {
        return {std::nullopt, conversionText(parts.minute)};
    }
    return {*minute <= 59, ""};
}

// What "arrives no later than" must give: hours first, the minutes only when they are equal.
std::pair<std::optional<bool>, std::string> expectedNoLater(std::string_view arrival,
                                                            std::string_view wanted) {
    const TimeParts a = splitTime(arrival);
    const TimeParts w = splitTime(wanted);
    const auto wantedHour = expectedNumber(w.hour);
    if (!wantedHour) {
        return {std::nullopt, conversionText(w.hour)};
    }
    const auto arrivalHour = expectedNumber(a.hour);
    if (!arrivalHour) {
        return {std::nullopt, conversionText(a.hour)};
    }
    if (*wantedHour != *arrivalHour) {
        return {*wantedHour > *arrivalHour, ""};
    }
    const auto wantedMinute = expectedNumber(w.minute);
    if (!wantedMinute) {
        return {std::nullopt, conversionText(w.minute)};
    }
    const auto arrivalMinute = expectedNumber(a.minute);
    if (!arrivalMinute) {
        return {std::nullopt, conversionText(a.minute)};
    }
    return {*wantedMinute >= *arrivalMinute, ""};
}

void checkRules(std::string_view time) {
    const bool onlyDigitsAndColons = std::all_of(
        time.begin(), time.end(), [](char c) { return (c >= '0' && c <= '9') || c == ':'; });
    FUZZ_CHECK(passesCharacterTest(time) == onlyDigitsAndColons);
    const std::size_t colon = time.find(':');
    FUZZ_CHECK(passesColonTest(time) == (colon != std::string_view::npos));

    const TimeParts parts = splitTime(time);
    if (colon == std::string_view::npos) {
        FUZZ_CHECK(parts.hour.empty() && parts.minute.empty());
    } else {
        FUZZ_CHECK(parts.hour == time.substr(0, colon));
        FUZZ_CHECK(parts.minute == time.substr(colon + 1, 2));
    }
    for (std::string_view part : {parts.hour, parts.minute, time}) {
        const auto number = expectedNumber(part);
        const auto got = outcome([&] { return convertTimePart(part); });
        FUZZ_CHECK(got.first == number);
        FUZZ_CHECK(number || got.second == conversionText(part));
    }
    if (textTests(time)) {
        FUZZ_CHECK(outcome([&] { return passesRangeTest(time); }) == expectedRange(time));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte splits the rest into an arrival text and a wanted text.
    if (size == 0) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = std::min<std::size_t>(data[0], rest.size());
    const std::string_view arrival = rest.substr(0, split);
    const std::string_view wanted = rest.substr(split);

    checkRules(arrival);
    checkRules(wanted);
    const auto noLater = outcome([&] { return arrivesNoLaterThan(arrival, wanted); });
    FUZZ_CHECK(noLater == expectedNoLater(arrival, wanted));
    if (textTests(arrival) &&
        expectedRange(arrival) == std::make_pair(std::optional(true), std::string())) {
        FUZZ_CHECK(arrivesNoLaterThan(arrival, arrival));
    }

    // The add command: the texts are departure and arrival, cut to five characters, then
    // tested in order. With no records file the append of an accepted trip fails.
    support::FakeWindow window;
    auto state = std::make_unique<EnquiryState>();
    startUp(window, *state);
    const std::string departureText = fromCp1251(arrival);
    const std::string arrivalText = fromCp1251(wanted);
    window.typeTrip("1", "городской", "Москва", departureText, arrivalText);
    runCommand(window, *state, addTrip);
    const std::string d = std::string(arrival.substr(0, kTimeCapacity));
    const std::string a = std::string(wanted.substr(0, kTimeCapacity));
    if (!textTests(d) || !textTests(a)) {
        FUZZ_CHECK(window.messages == std::vector<std::string>{message::kBadTime});
        FUZZ_CHECK(state->TripCount == 0);
    } else {
        const auto rangeD = expectedRange(d);
        const auto rangeA = expectedRange(a);
        if (!rangeD.first) {
            FUZZ_CHECK(window.errors == std::vector<std::string>{errorBoxText(rangeD.second)});
        } else if (!*rangeD.first) {
            FUZZ_CHECK(window.messages == std::vector<std::string>{message::kBadTime});
        } else if (!rangeA.first) {
            FUZZ_CHECK(window.errors == std::vector<std::string>{errorBoxText(rangeA.second)});
        } else if (!*rangeA.first) {
            FUZZ_CHECK(window.messages == std::vector<std::string>{message::kBadTime});
        } else {
            FUZZ_CHECK(state->TripCount == 1);
            FUZZ_CHECK(window.errors == std::vector<std::string>{"File access denied."});
            FUZZ_CHECK(state->TripTable[1].DepartureTime.bytes() == d);
            FUZZ_CHECK(state->TripTable[1].ArrivalTime.bytes() == a);
            FUZZ_CHECK(window.fields[3] == departureText && window.fields[4] == arrivalText);
        }
        FUZZ_CHECK(state->TripCount == 1 || window.fields[3] == departureText);
    }

    // The search: a table of one trip arriving at `arrival` (cut as stored), wanted `wanted`.
    state->TripCount = 1;
    state->TripTable[1].Destination.assign("M");
    state->TripTable[1].ArrivalTime.assign(arrival);
    window.errors.clear();
    window.messages.clear();
    window.typeSearch("M", fromCp1251(wanted));
    runCommand(window, *state, searchRoutes);
    const std::string w = toCp1251(fromCp1251(wanted));
    FUZZ_CHECK(w == wanted);
    if (!textTests(w)) {
        FUZZ_CHECK(window.messages == std::vector<std::string>{message::kBadTime});
        FUZZ_CHECK(window.list.empty());
        return 0;
    }
    const auto range = expectedRange(w);
    if (!range.first || !*range.first) {
        FUZZ_CHECK(window.list.empty() && state->FoundCount == 0);
        FUZZ_CHECK(range.first
                       ? window.messages.size() == 1
                       : window.errors == std::vector<std::string>{errorBoxText(range.second)});
        return 0;
    }
    const auto stored = expectedNoLater(state->TripTable[1].ArrivalTime.bytes(), w);
    if (!stored.first) {
        FUZZ_CHECK(window.errors == std::vector<std::string>{errorBoxText(stored.second)});
        FUZZ_CHECK(window.list.empty() && state->FoundCount == 0);
    } else {
        FUZZ_CHECK(window.errors.empty());
        FUZZ_CHECK(state->FoundCount == (*stored.first ? 1 : 0));
        FUZZ_CHECK(window.list.size() == 1);
    }
    return 0;
}
