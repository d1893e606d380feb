#pragma once

#include <string>

namespace busdesk {

// The text of the error box: a full stop is added when the last character sorts after '.', so
// "File not found" gets one and a text ending in '.', ' ' or ')' does not.
inline std::string errorBoxText(const std::string& failure) {
    if (!failure.empty() && static_cast<unsigned char>(failure.back()) > '.') {
        return failure + ".";
    }
    return failure;
}

}  // namespace busdesk
