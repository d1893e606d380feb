#include "form/app_title.h"

#include "form/path_parts.h"

namespace busdesk::form {

namespace {

// One UTF-8 character starting at `text[at]`: its code point and length. Malformed bytes are
// taken one at a time, as they stand.
char32_t decode(std::string_view text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead >= 0xC0 && lead < 0xE0 && at + 1 < text.size()) {
        length = 2;
        return (char32_t{lead} & 0x1F) << 6 | (static_cast<unsigned char>(text[at + 1]) & 0x3F);
    }
    length = 1;
    return lead;
}

void encodeTwoBytes(std::string& out, char32_t code) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
}

// The small letter of a Latin or Cyrillic capital; any other character as it is.
char32_t lowerCase(char32_t code) {
    if (code >= U'A' && code <= U'Z') {
        return code + (U'a' - U'A');
    }
    if (code >= U'А' && code <= U'Я') {
        return code + (U'а' - U'А');
    }
    if (code >= U'Ѐ' && code <= U'Џ') {  // Ё, Ў, Є and their kin
        return code + (U'ѐ' - U'Ѐ');
    }
    return code;
}

}  // namespace

std::string applicationTitle(std::string_view programPath) {
    std::string_view name = programPath.substr(fileNameStart(programPath));
    name = name.substr(0, name.find('.'));

    std::string title;
    title.reserve(name.size());
    for (std::size_t at = 0, length = 1; at < name.size(); at += length) {
        const char32_t code = decode(name, at, length);
        const char32_t lowered = at == 0 ? code : lowerCase(code);
        if (lowered == code) {
            title.append(name.substr(at, length));
        } else if (lowered < 0x80) {
            title += static_cast<char>(lowered);
        } else {
            encodeTwoBytes(title, lowered);
        }
    }
    return title;
}

}  // namespace busdesk::form
