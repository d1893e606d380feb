#include "form/app_title.h"

#include "form/name_parts.h"
#include "trip/utf8.h"

namespace busdesk::form {

namespace {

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
    const std::string_view file = ownName(programPath);
    const std::string_view name = file.substr(0, file.find('.'));

    std::string title;
    title.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t start = at;
        const std::optional<char32_t> code = nextCodePoint(name, at);
        if (start > 0 && code && lowerCase(*code) != *code) {
            appendUtf8(title, lowerCase(*code));
        } else {  // the first character, one that is no capital, and malformed bytes as they are
            title.append(name.substr(start, at - start));
        }
    }
    return title;
}

}  // namespace busdesk::form
