// Four-character codes: resource types, file types, preference keys, stream tags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kz {

// The first character is the most significant byte.
using FourCharCode = uint32_t;
// The characters of a code, one byte each.
constexpr size_t kFourCharCodeLength = 4;

// Short texts are padded with spaces; characters after the fourth are ignored.
constexpr FourCharCode MakeFourCharCode(std::string_view text) {
    FourCharCode code = 0;
    for (size_t i = 0; i < kFourCharCodeLength; ++i) {
        code = code << 8 | static_cast<uint8_t>(i < text.size() ? text[i] : ' ');
    }
    return code;
}

// "STR#"_code. Anything but four characters does not compile.
consteval FourCharCode operator""_code(const char* text, size_t length) {
    if (length != kFourCharCodeLength) throw "a code has four characters";
    return MakeFourCharCode({text, length});
}

inline std::string FourCharCodeText(FourCharCode code) {
    return {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
            static_cast<char>(code >> 8), static_cast<char>(code)};
}

}  // namespace kz
