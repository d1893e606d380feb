// Records files that busdesk did not write: length bytes past a field's capacity, control
// bytes, markup characters, and files far larger than the table. Each loads or fails with its
// own text; nothing reads outside a record (the sanitizer build checks that) and texts reach
// the list byte for byte, never as markup.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <vector>

#include "../support/command_fixture.h"
#include "commands/messages.h"
#include "trip/cp1251.h"

namespace busdesk {
namespace {

using support::numberedTrip;
using support::recordsFileBytes;
using support::writeBytes;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// One field as a foreign file may hold it: any length byte, then the characters (UTF-8 here,
// stored in Windows-1251), then whatever the rest of the field held.
struct RawField {
    std::size_t offset;
    int length;  // -1: the length of the text
    std::string text;
};

TRecordImage rawRecord(std::uint8_t filler, const std::vector<RawField>& fields) {
    TRecordImage image;
    image.fill(filler);
    for (const RawField& field : fields) {
        const std::string bytes = toCp1251(field.text);
        image[field.offset] =
            static_cast<std::uint8_t>(field.length < 0 ? bytes.size() : field.length);
        std::copy(bytes.begin(), bytes.end(), image.begin() + field.offset + 1);
    }
    return image;
}

// A well-formed trip to Москва except for the fields given.
TRecordImage tripWith(std::vector<RawField> odd) {
    std::vector<RawField> fields = {{kBusNumberOffset, -1, "12"},
                                    {kBusTypeOffset, -1, "городской"},
                                    {kDestinationOffset, -1, "Москва"},
                                    {kDepartureTimeOffset, -1, "7:05"},
                                    {kArrivalTimeOffset, -1, "9:40"}};
    fields.insert(fields.end(), odd.begin(), odd.end());
    return rawRecord(0, fields);
}

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

struct HostileCase {
    const char* name;
    TRecordImage record;
    std::string destination;  // searched for
    std::vector<std::string> list;
    std::string error;  // "" when none
    std::string boxText;

    friend std::ostream& operator<<(std::ostream& out, const HostileCase& c) {
        return out << c.name;
    }
};

class HostileRecord : public support::CommandTest,
                      public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileRecord, LoadsAndIsSearchedWithTheRightTexts) {
    const HostileCase& c = GetParam();
    const std::string name = dir.file("foreign.dat");
    writeBytes(name, {c.record.begin(), c.record.end()});

    openFile(name);
    ASSERT_THAT(window.errors, IsEmpty());
    ASSERT_EQ(state.TripCount, 1);
    search(c.destination, "23:59");

    EXPECT_THAT(window.list, ElementsAreArray(c.list));
    if (c.error.empty()) {
        EXPECT_THAT(window.errors, IsEmpty());
    } else {
        EXPECT_THAT(window.errors, ElementsAre(c.boxText));
    }
}

const std::string kLongestText = repeat("я", 255);  // 0xFF, the highest byte, 255 times

INSTANTIATE_TEST_SUITE_P(
    Records, HostileRecord,
    ::testing::Values(HostileCase{"TimeLengthBytesOf255",
                                  tripWith({{kDepartureTimeOffset, 255, "07:05"},
                                            {kArrivalTimeOffset, 255, "09:40"}}),
                                  "Москва",
                                  {"12 городской Москва 07:05 09:40"},
                                  "",
                                  ""},
                      HostileCase{"ArrivalOf255LengthNotATime",
                                  tripWith({{kArrivalTimeOffset, 255, "ab:cd"}}),
                                  "Москва",
                                  {},
                                  "'ab' is not a valid integer value",
                                  "'ab' is not a valid integer value."},
                      HostileCase{"EveryByte0xFF",
                                  rawRecord(0xFF, {}),
                                  kLongestText,
                                  {},
                                  "'' is not a valid integer value",
                                  "'' is not a valid integer value."},
                      HostileCase{"ZeroLengthsOverOldBytes",
                                  rawRecord(0xFF, {{kBusNumberOffset, 0, "99"},
                                                   {kBusTypeOffset, 0, "старый"},
                                                   {kDestinationOffset, -1, "Москва"},
                                                   {kDepartureTimeOffset, 0, "1:00"},
                                                   {kArrivalTimeOffset, -1, "9:40"}}),
                                  "Москва",
                                  {"  Москва  9:40"},
                                  "",
                                  ""},
                      // The failure's text is a C string, so it ends at the part's NUL byte,
                      // and the full stop goes after what is left.
                      HostileCase{"NulByteInStoredArrival",
                                  tripWith({{kArrivalTimeOffset, -1, std::string("1\0:00", 5)}}),
                                  "Москва",
                                  {},
                                  "'1",
                                  "'1."},
                      HostileCase{
                          "ControlBytes",
                          tripWith({{kBusNumberOffset, -1, std::string("\x01\t\n\r\x1b\x7f\0", 7)},
                                    {kBusTypeOffset, -1, std::string("a\0b", 3)}}),
                          "Москва",
                          {std::string("\x01\t\n\r\x1b\x7f\0 a\0b", 11) + " Москва 7:05 9:40"},
                          "",
                          ""},
                      HostileCase{"MarkupAndQuotes",
                                  tripWith({{kBusNumberOffset, -1, "<b>12</b>"},
                                            {kBusTypeOffset, -1, "&amp; \"x\" 'y' &#1;"},
                                            {kDestinationOffset, -1, "<i>Москва</i>"}}),
                                  "<i>Москва</i>",
                                  {"<b>12</b> &amp; \"x\" 'y' &#1; <i>Москва</i> 7:05 9:40"},
                                  "",
                                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

class OversizedFile : public support::CommandTest {
  protected:
    // The first `real` numbered trips, then a hole up to `size` bytes (it reads as zeros).
    std::string makeFile(int real, off_t size) {
        const std::string name = dir.file("big.dat");
        writeBytes(name, recordsFileBytes(real));
        if (::truncate(name.c_str(), size) != 0) {
            return "";
        }
        return name;
    }

    void expectFirstHundredLoaded(bool moreTrips = true) {
        EXPECT_THAT(window.errors, IsEmpty());
        if (moreTrips) {
            EXPECT_THAT(window.messages, ElementsAre(message::kFileOverLimit));
        } else {
            EXPECT_THAT(window.messages, IsEmpty());
        }
        EXPECT_STREQ(message::kFileOverLimit, "В файле больше 100 рейсов: загружены первые 100");
        EXPECT_TRUE(window.addButtonVisible);
        ASSERT_EQ(state.TripCount, 100);
        for (int i = 1; i <= 100; ++i) {
            EXPECT_EQ(recordImage(state.TripTable[i]), recordImage(numberedTrip(i)));
        }
    }
};

TEST_F(OversizedFile, OfAHundredThousandRecordsLoadsTheFirstHundred) {
    const std::string name = makeFile(101, 100'000 * 780);  // 78 MB
    ASSERT_FALSE(name.empty());
    openFile(name);
    expectFirstHundredLoaded();
}

// A hundred trips, then zeros to a terabyte: a record of zeros is no trip, so the file holds
// no more than the table took.
TEST_F(OversizedFile, ClaimingATerabyteLoadsTheFirstHundred) {
    const std::string name = makeFile(100, off_t{1} << 40);
    if (name.empty()) {
        GTEST_SKIP() << "this file system holds no file of a terabyte, even with holes";
    }
    openFile(name);
    expectFirstHundredLoaded(false);
    search("nowhere", "12:00");
    EXPECT_THAT(window.messages, IsEmpty());
}

TEST_F(OversizedFile, OfLessThanOneRecordLoadsNothing) {
    const std::string name = dir.file("part.dat");
    writeBytes(name, std::vector<std::uint8_t>(kRecordSize - 1, 0xFF));
    state.TripCount = 3;
    openFile(name);
    EXPECT_THAT(window.errors, IsEmpty());
    EXPECT_THAT(window.messages, IsEmpty());
    EXPECT_EQ(state.TripCount, 0);
    EXPECT_TRUE(window.addButtonVisible);
}

}  // namespace
}  // namespace busdesk
