// The one conversion between UTF-8 and the UTF-16 of the Windows API, strict for file names and
// forgiving for what is shown.
#include "records/utf16.h"

#include <gtest/gtest.h>

#include <ostream>

namespace busdesk {
namespace {

struct Utf16Case {
    const char* name;
    std::string utf8;
    std::wstring utf16;  // as shown; also as a file name where `valid`
    bool valid;

    friend std::ostream& operator<<(std::ostream& out, const Utf16Case& each) {
        return out << each.name;
    }
};

class Utf16Test : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Test, FileNamesRefuseMalformedTextAndTheScreenReplacesIt) {
    const Utf16Case& each = GetParam();
    EXPECT_EQ(toUtf16(each.utf8, Malformed::Replace), each.utf16);
    const auto strict = toUtf16(each.utf8, Malformed::Refuse);
    if (each.valid) {
        EXPECT_EQ(strict, each.utf16);
        EXPECT_EQ(toUtf8(each.utf16, Malformed::Refuse), each.utf8);
    } else {
        EXPECT_EQ(strict, std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16Test,
    ::testing::Values(Utf16Case{"Empty", "", L"", true},
                      Utf16Case{"Latin", "depot.dat", L"depot.dat", true},
                      Utf16Case{"Cyrillic", "Москва", L"Москва", true},
                      Utf16Case{"BeyondTheBasicPlane", "\xF0\x9F\x9A\x8C", L"\U0001F68C", true},
                      Utf16Case{"LoneContinuation", "a\x80z", L"a\uFFFDz", false},
                      Utf16Case{"Windows1251Byte", "\xCC", L"\uFFFD", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf16, ALoneSurrogateIsRefusedOrReplacedOnTheWayBack) {
    const std::wstring lone = {L'a', static_cast<wchar_t>(0xD800), L'z'};
    EXPECT_EQ(toUtf8(lone, Malformed::Refuse), std::nullopt);
    EXPECT_EQ(toUtf8(lone, Malformed::Replace), "a\xEF\xBF\xBDz");
}

}  // namespace
}  // namespace busdesk
