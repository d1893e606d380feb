/*
 * Checks the conversion between UTF-8 and code page 1251 in both directions. Decoding is compared
 * byte by byte with the system's own converter, iconv or the Windows API, whichever the build has.
 * The two treat 0x98 differently, so that byte also has a test of its own. Encoding is checked
 * against fixed cases, including characters without a byte and malformed UTF-8.
 */
#include "trip/cp1251.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace busdesk {
namespace {

// This shows only that the two directions undo each other; a table wrong in both would pass, which
// the comparison with the system's converter catches.
TEST(Cp1251, EveryByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(toCp1251(fromCp1251(byte)), byte) << "byte " << b;
    }
}

#ifndef _WIN32

// The byte through the system's own converter, or nothing when it has no character for it.
std::optional<std::string> iconvDecode(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    // iconv_open reports failure as -1 cast to its handle type, not as null.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "the system's iconv has no CP1251";
        return std::nullopt;
    }
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    // outLeft is the room still unused: a two-byte character leaves 6 of 8, so 2 bytes are
    // returned.
    return std::string(out, sizeof out - outLeft);
}

TEST(Cp1251, AgreesWithTheSystemsIconvOnEveryDefinedByte) {
    int defined = 0;
    for (int b = 0; b < 256; ++b) {
        const auto expected = iconvDecode(static_cast<unsigned char>(b));
        if (!expected) {
            EXPECT_EQ(b, 0x98) << "only 0x98 is undefined";
            continue;
        }
        ++defined;
        EXPECT_EQ(fromCp1251(std::string(1, static_cast<char>(b))), *expected) << "byte " << b;
    }
    // All 256 bytes but 0x98. The count also fails if the converter could not be opened and
    // nothing was compared.
    EXPECT_EQ(defined, 255);
}

#else

// The byte through Windows' own code page 1251, which maps 0x98 to U+0098 as well.
std::string windowsDecode(unsigned char byte) {
    const char in[1] = {static_cast<char>(byte)};
    wchar_t wide[2] = {};
    // With an explicit length of 1 no terminator is needed or written, so byte 0 converts like the
    // others.
    const int n = ::MultiByteToWideChar(1251, 0, in, 1, wide, 2);
    char out[8] = {};
    const int m = ::WideCharToMultiByte(CP_UTF8, 0, wide, n, out, sizeof out, nullptr, nullptr);
    return std::string(out, static_cast<std::size_t>(m));
}

TEST(Cp1251, AgreesWithWindowsOnEveryByte) {
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(fromCp1251(std::string(1, static_cast<char>(b))),
                  windowsDecode(static_cast<unsigned char>(b)))
            << "byte " << b;
    }
}

#endif

// U+0098 takes two bytes in UTF-8, C2 98.
TEST(Cp1251, UndefinedByteDecodesToItsControlCharacter) {
    EXPECT_EQ(fromCp1251("\x98"), "\xC2\x98");
}

struct EncodeCase {
    const char* name;
    std::string utf8;
    std::string bytes;

    friend std::ostream& operator<<(std::ostream& out, const EncodeCase& c) {
        return out << c.name;
    }
};

class Cp1251Encode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Cp1251Encode, GivesOneBytePerCharacter) {
    EXPECT_EQ(toCp1251(GetParam().utf8), GetParam().bytes);
}

// A well-formed character without a byte gives one question mark however long it is, as the
// four-byte emoji shows. In the malformed cases each byte gives its own: two for the overlong
// slash, three for the surrogate.
INSTANTIATE_TEST_SUITE_P(
    Cases, Cp1251Encode,
    ::testing::Values(EncodeCase{"ascii", "12:30 bus", "12:30 bus"},
                      EncodeCase{"cyrillic", "Москва", "\xCC\xEE\xF1\xEA\xE2\xE0"},
                      EncodeCase{"yo_and_numero", "Ёё№", "\xA8\xB8\xB9"},
                      EncodeCase{"euro_and_dashes", "€–—", "\x88\x96\x97"},
                      EncodeCase{"no_byte_for_chinese", "车", "?"},
                      EncodeCase{"no_byte_for_emoji", "a\xF0\x9F\x9A\x8C", "a?"},
                      EncodeCase{"no_byte_for_c1_control", "\xC2\x80", "?"},
                      EncodeCase{"malformed_lead", "a\xFFz", "a?z"},
                      EncodeCase{"cut_sequence", "\xD0", "?"},
                      EncodeCase{"overlong_slash", "\xC0\xAF", "??"},
                      EncodeCase{"surrogate", "\xED\xA0\x80", "???"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace busdesk
