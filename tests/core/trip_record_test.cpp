/*
 * Pins the byte layout of a stored trip and the way texts go into it and come out. Texts are put
 * in with fillTrip, turned into a 780-byte image with recordImage, and read back with
 * recordFromImage or joined into one line by routeLine. Each field is a length byte followed by
 * room for its characters, 255 for a text and 5 for a time. The tests cover cutting at those
 * capacities, leftover bytes after a text, and a length byte larger than its field.
 */
#include "trip/trip_record.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace busdesk {
namespace {

TTripRecord makeTrip(const TripTexts& texts) {
    TTripRecord trip;
    fillTrip(trip, texts);
    return trip;
}

// Three text fields of 1 + 255 bytes and two time fields of 1 + 5 make 768 + 12 = 780, with no
// padding between or after them.
TEST(TripRecord, EmptyTripImageIsAllZero) {
    const TRecordImage image = recordImage(makeTrip({}));
    ASSERT_EQ(image.size(), 780u);
    for (std::size_t offset : {0, 256, 512, 768, 774}) {
        EXPECT_EQ(image[offset], 0) << "length byte at " << offset;
    }
    EXPECT_EQ(std::count(image.begin(), image.end(), 0), 780);
}

// The order in the record is type, destination, number, departure, arrival, which is not the order
// of the texts given to makeTrip. Swapping fields would make existing records files unreadable.
TEST(TripRecord, FieldsSitAtTheirOffsetsInRecordOrder) {
    const TRecordImage image = recordImage(makeTrip({"12", "городской", "Москва", "7:05", "9:40"}));
    // Reads the length byte at the offset, then that many bytes after it, without converting them.
    auto field = [&](std::size_t offset) {
        return std::string(reinterpret_cast<const char*>(&image[offset + 1]), image[offset]);
    };
    EXPECT_EQ(field(0), "\xE3\xEE\xF0\xEE\xE4\xF1\xEA\xEE\xE9");  // городской
    EXPECT_EQ(field(256), "\xCC\xEE\xF1\xEA\xE2\xE0");            // Москва
    EXPECT_EQ(field(512), "12");
    EXPECT_EQ(field(768), "7:05");
    EXPECT_EQ(field(774), "9:40");
}

struct CutCase {
    const char* name;
    std::string typed;
    bool isTime;
    std::string stored;

    friend std::ostream& operator<<(std::ostream& out, const CutCase& c) { return out << c.name; }
};

class TripRecordCut : public ::testing::TestWithParam<CutCase> {};

// One field of each capacity stands for the others: departure for the times, destination for the
// texts.
TEST_P(TripRecordCut, StoresTheFirstCharactersUpToCapacity) {
    const CutCase& c = GetParam();
    TripTexts texts;
    (c.isTime ? texts.DepartureTime : texts.Destination) = c.typed;
    const TTripRecord trip = makeTrip(texts);
    EXPECT_EQ((c.isTime ? trip.DepartureTime.text() : trip.Destination.text()), c.stored);
}

// The cut is by characters with no regard to meaning: "123:45" keeps five and becomes "123:4",
// losing a minute digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, TripRecordCut,
    ::testing::Values(CutCase{"time_12_345", "12:345", true, "12:34"},
                      CutCase{"time_123_45", "123:45", true, "123:4"},
                      CutCase{"text_300", std::string(300, 'x'), false, std::string(255, 'x')},
                      // 255 Cyrillic letters are 510 UTF-8 bytes but 255 characters
                      CutCase{"cyrillic_counts_characters",
                              [] {
                                  std::string s;
                                  for (int i = 0; i < 260; ++i)
                                      s += "Ж";
                                  return s;
                              }(),
                              false,
                              [] {
                                  std::string s;
                                  for (int i = 0; i < 255; ++i)
                                      s += "Ж";
                                  return s;
                              }()},
                      CutCase{"single_space_is_kept", " ", false, " "}),
    [](const auto& info) { return info.param.name; });

TEST(TripRecord, ImageRoundTripsWithForeignTailBytes) {
    // Windows leaves old bytes after each field's length; they carry no meaning.
    TRecordImage image = recordImage(makeTrip({"7", "экспресс", "Тверь", "6:00", "8:15"}));
    for (std::size_t offset : {0, 256, 512, 768, 774}) {
        const std::size_t capacity = offset < 768 ? 255 : 5;
        // Starts at the first byte after the text. For "6:00" at 768 the length is 4, so only byte
        // 773 is overwritten.
        for (std::size_t i = image[offset] + 1; i <= capacity; ++i) {
            image[offset + i] = 0xAA;
        }
    }
    const TTripRecord trip = recordFromImage(image);
    EXPECT_EQ(trip.BusNumber.text(), "7");
    EXPECT_EQ(trip.BusType.text(), "экспресс");
    EXPECT_EQ(trip.Destination.text(), "Тверь");
    EXPECT_EQ(trip.DepartureTime.text(), "6:00");
    EXPECT_EQ(trip.ArrivalTime.text(), "8:15");
    // The tail bytes must survive too, so that a record read and written again stays byte for byte
    // the same.
    EXPECT_EQ(recordImage(trip), image);
}

// A length of 200 is taken as 5, so the departure is bytes 769 to 773. Reading further would run
// into the arrival's length byte at 774, which is why a real arrival is set right behind it.
TEST(TripRecord, LengthByteOverCapacityReadsTheWholeFieldAndNoMore) {
    TRecordImage image{};
    image[768] = 200;  // departure: capacity 5
    std::fill(image.begin() + 769, image.begin() + 774, '1');
    image[774] = 3;
    std::copy_n("9:4", 3, image.begin() + 775);
    const TTripRecord trip = recordFromImage(image);
    EXPECT_EQ(trip.DepartureTime.bytes(), "11111");
    EXPECT_EQ(trip.ArrivalTime.bytes(), "9:4");
}

TEST(TripRecord, RouteLineJoinsNumberTypeDestinationDepartureArrival) {
    EXPECT_EQ(routeLine(makeTrip({"12", "городской", "Москва", "7:05", "9:40"})),
              "12 городской Москва 7:05 9:40");
}

// Every field full of a character that takes three bytes of UTF-8: the longest line there is.
TEST(TripRecord, RouteLineOfTheLongestRecord) {
    // The euro sign is one character in the record but three bytes in the line, so the longest
    // line is 3 * (3 * 255 + 2 * 5) + 4 spaces = 2329 bytes.
    const auto euros = [](std::size_t n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i) {
            text += "€";
        }
        return text;
    };
    const std::string text = euros(kTextCapacity);
    const std::string time = euros(kTimeCapacity);
    EXPECT_EQ(routeLine(makeTrip({text, text, text, time, time})),
              text + " " + text + " " + text + " " + time + " " + time);
}

}  // namespace
}  // namespace busdesk
