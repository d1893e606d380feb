#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

// Texts joined at compile time from literals and numbers, so that a message naming a limit
// takes it from the constant that sets it.
namespace busdesk::text {

// A text of Size - 1 characters and its closing zero.
template <std::size_t Size>
struct Literal {
    constexpr Literal() = default;
    constexpr Literal(const char (&text)[Size]) {  // NOLINT(google-explicit-constructor)
        std::copy_n(text, Size, chars.begin());
    }
    constexpr const char* c_str() const { return chars.data(); }

    std::array<char, Size> chars{};
};

// `Number`, not negative, in decimal digits.
template <int Number>
constexpr auto decimal() {
    static_assert(Number >= 0);
    constexpr std::size_t kDigits = [] {
        std::size_t digits = 1;
        for (int rest = Number; rest >= 10; rest /= 10) {
            ++digits;
        }
        return digits;
    }();
    Literal<kDigits + 1> out;
    int rest = Number;
    for (std::size_t at = kDigits; at-- > 0; rest /= 10) {
        out.chars[at] = static_cast<char>('0' + rest % 10);
    }
    return out;
}

template <std::size_t... Sizes>
constexpr auto join(const Literal<Sizes>&... parts) {
    Literal<(Sizes + ...) - sizeof...(Sizes) + 1> out;
    std::size_t at = 0;
    ((std::copy_n(parts.chars.begin(), Sizes - 1, out.chars.begin() + at), at += Sizes - 1), ...);
    return out;
}

}  // namespace busdesk::text
