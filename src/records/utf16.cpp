// Compiled only for Windows; the guard keeps tools that read every source file on Linux quiet.
#ifdef _WIN32

#include "records/utf16.h"

#include <windows.h>

#include <limits>

namespace busdesk {

namespace {

template <typename Text>
bool fitsAnInt(const Text& text) {
    return text.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max());
}

}  // namespace

// Calls MultiByteToWideChar twice, first without a buffer to learn the length, then into a string
// of exactly that many units. Bytes D0 90 give length 1 and the single unit 0410.
std::optional<std::wstring> toUtf16(std::string_view utf8, Malformed malformed) {
    // The API fails on a size of 0, which would pass for malformed text.
    if (utf8.empty()) {
        return std::wstring();
    }
    // The API takes its size as an int; a longer text would be narrowed to a wrong count.
    if (!fitsAnInt(utf8)) {
        return std::nullopt;
    }
    const DWORD flags = malformed == Malformed::Refuse ? MB_ERR_INVALID_CHARS : 0;
    const int size = static_cast<int>(utf8.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, flags, utf8.data(), size, nullptr, 0);
    if (length <= 0) {
        return std::nullopt;
    }
    std::wstring utf16(static_cast<std::size_t>(length), L'\0');
    if (::MultiByteToWideChar(CP_UTF8, flags, utf8.data(), size, utf16.data(), length) != length) {
        return std::nullopt;
    }
    return utf16;
}

// The same two calls the other way; malformed input here is an unpaired surrogate. Both null
// arguments at the end are required for CP_UTF8, which takes no default character.
std::optional<std::string> toUtf8(std::wstring_view utf16, Malformed malformed) {
    if (utf16.empty()) {
        return std::string();
    }
    if (!fitsAnInt(utf16)) {
        return std::nullopt;
    }
    const DWORD flags = malformed == Malformed::Refuse ? WC_ERR_INVALID_CHARS : 0;
    const int size = static_cast<int>(utf16.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, flags, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return std::nullopt;
    }
    std::string utf8(static_cast<std::size_t>(length), '\0');
    if (::WideCharToMultiByte(CP_UTF8, flags, utf16.data(), size, utf8.data(), length, nullptr,
                              nullptr) != length) {
        return std::nullopt;
    }
    return utf8;
}

}  // namespace busdesk

#endif
