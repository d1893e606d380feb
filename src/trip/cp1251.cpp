/*
 * Converts text between UTF-8 and Windows-1251 by table lookup. kHighHalf is the one source of the
 * mapping: two tables are built from it at compile time, kReverse for encoding and kUtf8 for
 * decoding, so a change there reaches both directions. Encoding goes through nextCodePoint and a
 * binary search; decoding goes through writeUtf8, which fromCp1251 wraps with a buffer of its own.
 */
#include "trip/cp1251.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "trip/utf8.h"

namespace busdesk {
namespace {

// Code points of the bytes 0x80 to 0xFF; 0x00 to 0x7F are ASCII.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0: А to Я, а to я
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

using ReverseEntry = std::pair<char32_t, unsigned char>;

// The high half sorted by code point, for encoding by binary search.
constexpr std::array<ReverseEntry, 128> makeReverseTable() {
    std::array<ReverseEntry, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = {kHighHalf[i], static_cast<unsigned char>(0x80 + i)};
    }
    // Pairs compare by code point first, the order that the binary search in encodeCodePoint
    // relies on.
    std::sort(table.begin(), table.end());
    return table;
}

constexpr std::array<ReverseEntry, 128> kReverse = makeReverseTable();

char encodeCodePoint(char32_t cp) {
    if (cp < 0x80) {
        return static_cast<char>(cp);
    }
    // The byte 0 sorts before any real entry with the same code point, so the search lands on that
    // entry if there is one. U+0410 finds byte 0xC0.
    auto it = std::lower_bound(kReverse.begin(), kReverse.end(), ReverseEntry{cp, 0});
    if (it != kReverse.end() && it->first == cp) {
        return static_cast<char>(it->second);
    }
    return '?';
}

// Each byte's UTF-8, made once, with its length in the fourth byte: decoding a record's text is
// then one four-byte copy per byte.
struct Utf8Of {
    std::array<char, 4> bytes;  // the UTF-8, then its length
};

constexpr Utf8Of utf8Of(char32_t cp) {
    if (cp < 0x80) {
        return {{static_cast<char>(cp), 0, 0, 1}};
    }
    // Two bytes, as for U+0410: 0xC0 | 0x10 gives D0 and 0x80 | 0x10 gives 90.
    if (cp < 0x800) {
        return {{static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F)), 0, 2}};
    }
    // Three bytes are enough, since the largest code point in kHighHalf is U+2122. U+20AC gives E2
    // 82 AC.
    return {{static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
             static_cast<char>(0x80 | (cp & 0x3F)), 3}};
}

constexpr std::array<Utf8Of, 256> makeUtf8Table() {
    std::array<Utf8Of, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b) {
        table[b] = utf8Of(b < 0x80 ? static_cast<char32_t>(b) : kHighHalf[b - 0x80]);
    }
    return table;
}

constexpr std::array<Utf8Of, 256> kUtf8 = makeUtf8Table();

}  // namespace

std::string toCp1251(std::string_view utf8) {
    std::string out;
    // A character takes at least one byte of UTF-8 and gives exactly one here, so the input's size
    // is enough.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // Only this call moves pos, so the loop's end depends on it.
        const std::optional<char32_t> code = nextCodePoint(utf8, pos);
        out += code ? encodeCodePoint(*code) : '?';
    }
    return out;
}

std::string fromCp1251(std::string_view bytes) {
    std::string out(utf8Room(bytes.size()), '\0');
    // Cuts the string from its worst-case size to what was written: bytes 41 C0 88 get 10 bytes of
    // room and use 1 + 2 + 3 = 6.
    out.resize(static_cast<std::size_t>(writeUtf8(bytes, out.data()) - out.data()));
    return out;
}

char* writeUtf8(std::string_view bytes, char* out) {
    for (const char c : bytes) {
        // Without the cast, a byte from 0x80 up would be a negative index where char is signed.
        const Utf8Of& utf8 = kUtf8[static_cast<unsigned char>(c)];
        // Copies all four bytes whatever the length. The surplus is overwritten by the next
        // character, and after the last one it lies past the returned end, which is why utf8Room
        // adds one byte.
        std::memcpy(out, utf8.bytes.data(), utf8.bytes.size());
        out += utf8.bytes[3];
    }
    return out;
}

}  // namespace busdesk
