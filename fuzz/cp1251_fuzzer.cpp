// Any bytes through the Windows-1251 decoder and back, which must give the same bytes; any
// text (well-formed or not) through the encoder; and any sequence of code points, written as
// UTF-8, through the encoder, where each code point must become exactly one byte.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "trip/cp1251.h"

using namespace busdesk;

namespace {

// The UTF-8 of one code point (a test's own writer, to hand the encoder text it did not make).
std::string utf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Each byte's character, as the decoder gives it one byte at a time.
const std::array<std::string, 256>& byteCharacters() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (int b = 0; b < 256; ++b) {
            t[b] = fromCp1251(std::string(1, static_cast<char>(b)));
        }
        return t;
    }();
    return table;
}

// The byte whose character is `character`, or -1 when the code page has none.
int byteOf(const std::string& character) {
    static const std::map<std::string, int> bytes = [] {
        std::map<std::string, int> m;
        for (int b = 0; b < 256; ++b) {
            m.emplace(byteCharacters()[b], b);
        }
        return m;
    }();
    const auto it = bytes.find(character);
    return it == bytes.end() ? -1 : it->second;
}

void checkBytesRoundTrip(std::string_view bytes) {
    const std::string text = fromCp1251(bytes);
    FUZZ_CHECK(toCp1251(text) == bytes);
    std::string joined;
    for (unsigned char b : bytes) {
        joined += byteCharacters()[b];
    }
    FUZZ_CHECK(text == joined);
}

// Malformed text too: every result is one byte per character or per bad byte, and encoding is
// settled after one pass.
void checkAnyText(std::string_view text) {
    const std::string bytes = toCp1251(text);
    FUZZ_CHECK(bytes.size() <= text.size());
    FUZZ_CHECK(toCp1251(fromCp1251(bytes)) == bytes);
}

void checkCodePoints(std::string_view data) {
    std::string text;
    std::string expected;
    for (std::size_t i = 0; i + 3 <= data.size(); i += 3) {
        char32_t cp = (static_cast<unsigned char>(data[i]) << 16 |
                       static_cast<unsigned char>(data[i + 1]) << 8 |
                       static_cast<unsigned char>(data[i + 2])) %
                      0x110000;
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // surrogates have no UTF-8 of their own
        }
        // Most of the input near the code page's own characters, so that they are met often.
        if (data[i] & 1) {
            cp = cp % 0x500;
        }
        const std::string character = utf8(cp);
        text += character;
        const int b = byteOf(character);
        expected += b < 0 ? '?' : static_cast<char>(b);
    }
    FUZZ_CHECK(toCp1251(text) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkBytesRoundTrip(input);
    checkAnyText(input);
    checkCodePoints(input);
    return 0;
}
